#pragma once

#include <QString>

class QTextDocument;

// Reads a rich-text document into `document`, replacing its content. Never throws and never crashes on
// malformed input: it shows what could be read. Groups nested too deeply end the reading where the
// first one opens; the result then says so, with its line and column ("Line 3, column 12: ..."), and is
// empty when the whole source was read.
QString ReadRichText(const QString& source, QTextDocument& document);
