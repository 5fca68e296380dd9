// A description compiled into the program: read in place, and its memory given back once it is parsed.

#include "platform/FormReader.h"
#include "platform/Forms.h"

#include <QFile>
#include <QResource>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>

namespace {
struct Residency {
    int Pages = 0;   // the pages wholly within the range
    int Present = 0; // those of them in this process's memory
};

// Which pages of a range of this process's memory are in it, as the system's page map tells.
Residency ResidencyOf(const uchar* data, qint64 size)
{
    const auto pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (start + pageSize - 1) / pageSize;
    const std::uintptr_t end = (start + static_cast<std::uintptr_t>(size)) / pageSize;
    Residency residency;
    const int map = open("/proc/self/pagemap", O_RDONLY);
    if (map < 0)
        return residency;
    for (std::uintptr_t page = first; page < end; ++page) {
        std::uint64_t entry = 0;
        if (pread(map, &entry, sizeof entry, static_cast<off_t>(page * sizeof entry)) != sizeof entry)
            break;
        ++residency.Pages;
        if (entry >> 63)
            ++residency.Present;
    }
    close(map);
    return residency;
}

QByteArray BlobOf(const TDescriptionNode& node)
{
    for (const TDescriptionProperty& property : node.Properties)
        if (property.Name == QStringLiteral("Blob"))
            return property.Value.Binary;
    return QByteArray();
}
} // namespace

// The test's description ("TPagedForm", 256 KiB of data in some 550 KiB of text) is read once as a
// window is made. Its pages then leave the process's memory (a few at its ends may stay, mapped with
// their neighbours), and it reads the same when it is read again.
TEST(CompiledDescription, LeavesMemoryOnceParsedAndReadsTheSameAgain)
{
    const QResource resource(QStringLiteral(":/forms/TPagedForm.dfm"));
    ASSERT_TRUE(resource.isValid());

    const std::optional<TDescriptionNode> first = CompiledDescriptionOf(QStringLiteral("TPagedForm"));
    const Residency residency = ResidencyOf(resource.data(), resource.size());

    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->ClassName, QStringLiteral("TForm"));
    const QByteArray blob = BlobOf(*first);
    ASSERT_EQ(blob.size(), 256 * 1024);
    EXPECT_EQ(blob.first(8), QByteArray::fromHex("0123456789ABCDEF"));
    EXPECT_EQ(blob.last(8), QByteArray::fromHex("0123456789ABCDEF"));
    ASSERT_GT(residency.Pages, 100);
    EXPECT_LT(residency.Present, residency.Pages / 4)
        << residency.Present << " of the description's " << residency.Pages << " pages are still in memory";

    const std::optional<TDescriptionNode> again = CompiledDescriptionOf(QStringLiteral("TPagedForm"));
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(BlobOf(*again), blob);
}

// A description registered from memory, not compiled into a program file, keeps its bytes: read twice,
// it reads the same.
TEST(CompiledDescription, RegisteredFromMemoryReadsTheSameAgain)
{
    QFile file(QStringLiteral(MEMORY_DESCRIPTION));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray resources = file.readAll();
    ASSERT_TRUE(QResource::registerResource(reinterpret_cast<const uchar*>(resources.constData())));

    const std::optional<TDescriptionNode> first = CompiledDescriptionOf(QStringLiteral("TMemoryForm"));
    const std::optional<TDescriptionNode> again = CompiledDescriptionOf(QStringLiteral("TMemoryForm"));

    ASSERT_TRUE(first.has_value());
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(BlobOf(*first).size(), 256 * 1024);
    EXPECT_EQ(BlobOf(*again), BlobOf(*first));
    EXPECT_TRUE(QResource::unregisterResource(reinterpret_cast<const uchar*>(resources.constData())));
}

// A class with no description compiled in has none.
TEST(CompiledDescription, IsNothingForAClassWithoutOne)
{
    EXPECT_FALSE(CompiledDescriptionOf(QStringLiteral("TNoSuchForm")).has_value());
}
