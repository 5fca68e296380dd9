// The rich-text reader on any text, read as Latin-1: it never crashes, stops early only for groups
// nested too deeply (saying where), and leaves a document the help window's layout can handle.

#include "platform/RichText.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Text documents need a GUI application for fonts; one offscreen application serves every input.
void EnsureApplication()
{
    static int argc = 1;
    static char name[] = "RichTextFuzz";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* application = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    (void)application;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    EnsureApplication();
    QTextDocument document;
    const QString problem =
        ReadRichText(QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size)), document);
    // Reading stops early only for groups nested too deeply, and then says where.
    static const QRegularExpression kProblem(
        QStringLiteral("^Line [1-9][0-9]*, column [1-9][0-9]*: a group is nested deeper than [0-9]+ levels$"));
    if (!problem.isEmpty() && !kProblem.match(problem).hasMatch()) {
        std::fprintf(stderr, "ReadRichText: unexpected problem \"%s\"\n", qPrintable(problem));
        std::abort();
    }
    // Lay the result out as the help window would, so a document the layout cannot handle shows here too.
    document.setTextWidth(390);
    (void)document.size();
    return 0;
}
