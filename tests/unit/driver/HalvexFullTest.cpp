#include "HalvexTestSupport.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <set>
#include <string>
#include <vector>

namespace {
// Every name the process asks the loader for while a test listens, in order.
std::vector<std::string>* NamesAskedFor = nullptr;
} // namespace

// Stands in front of the loader's own look-up, which it passes every request on to: the binding's look-ups
// come through here. Left out under the sanitizers, whose run-time looks names up before anything of this
// program is ready.
#ifndef __SANITIZE_ADDRESS__
#define HALVEX_TEST_LISTENS
extern "C" void* dlsym(void* __restrict handle, const char* __restrict name) noexcept
{
    using TLookUp = void* (*)(void*, const char*);
    static const TLookUp loader = [] {
        void* found = dlvsym(RTLD_NEXT, "dlsym", "GLIBC_2.34");
        return reinterpret_cast<TLookUp>(found ? found : dlvsym(RTLD_NEXT, "dlsym", "GLIBC_2.2.5"));
    }();
    if (NamesAskedFor != nullptr)
        NamesAskedFor->push_back(name);
    return loader(handle, name);
}
#endif

// The library on the search path exports every entry and reports the number of cards it is
// configured with.
constexpr int32_t ConfiguredCards = 5;

TEST(HalvexFullLibrary, EveryEntryIsResolvedByItsOwnName)
{
    Halvex::LoadDriverLibrary();

    EXPECT_TRUE(Halvex::DriverLoaded);
    ASSERT_NE(Halvex::GetNumCards, nullptr);
    EXPECT_EQ(Halvex::GetNumCards(), ConfiguredCards);
    for (const TReference& reference : CurrentReferences())
        EXPECT_EQ(ExportedNameAt(reference.Address), reference.Name);
    EXPECT_EQ(StandInsThatRan(), LibraryFileAt(reinterpret_cast<void*>(Halvex::GetNumCards)));
}

// The binding asks for exactly the maker's names, in their order, and the stand-in exports exactly them.
TEST(HalvexFullLibrary, LooksUpTheMakersNamesInOrder)
{
#ifndef HALVEX_TEST_LISTENS
    GTEST_SKIP() << "the loader's look-ups are not watched under the sanitizers";
#else
    Halvex::DriverLoaded = false;
    std::vector<std::string> asked;
    NamesAskedFor = &asked;
    Halvex::LoadDriverLibrary();
    NamesAskedFor = nullptr;

    EXPECT_TRUE(Halvex::DriverLoaded);
    EXPECT_EQ(asked, EntryNames);
#endif
}

TEST(HalvexFullLibrary, TheStandInExportsExactlyTheEntries)
{
    Halvex::LoadDriverLibrary();
    const std::string library = LibraryFileAt(reinterpret_cast<void*>(Halvex::GetNumCards));
    ASSERT_FALSE(library.empty());
    EXPECT_EQ(ExportedFunctions(library), std::set<std::string>(EntryNames.begin(), EntryNames.end()));
}

TEST(HalvexFullLibrary, CompleteLoadIsNotRepeated)
{
    Halvex::LoadDriverLibrary();
    ASSERT_TRUE(Halvex::DriverLoaded);
    const auto inPortB = Halvex::InPortB;
    Halvex::InPortB = nullptr;

    Halvex::LoadDriverLibrary();

    EXPECT_EQ(Halvex::InPortB, nullptr);
    EXPECT_NE(Halvex::GetNumCards, nullptr);
    Halvex::InPortB = inPortB;
}
