/*
 * Checks loading against a library on the search path that exports every entry but WDGPet. The
 * load stores each address it finds and leaves WDGPet null, so DriverLoaded stays false. The tests
 * compare the binding's references with the loader's name for each address and with nm's export
 * list, and check which library files ran in the process.
 */
#include "HalvexTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

// The library on the search path lacks WDGPet and reports the number of cards it is configured with.
constexpr int32_t ConfiguredCards = 2;

TEST(HalvexPartialLibrary, FoundEntriesAreStoredAndTheMissingOneStaysEmpty)
{
    Halvex::LoadDriverLibrary();

    EXPECT_FALSE(Halvex::DriverLoaded);
    ASSERT_NE(Halvex::GetNumCards, nullptr);
    EXPECT_EQ(Halvex::GetNumCards(), ConfiguredCards);
    for (const TReference& reference : CurrentReferences()) {
        if (reference.Name == "WDGPet")
            EXPECT_EQ(reference.Address, nullptr);
        else
            EXPECT_EQ(ExportedNameAt(reference.Address), reference.Name);
    }
    EXPECT_EQ(StandInsThatRan(), LibraryFileAt(reinterpret_cast<void*>(Halvex::GetNumCards)));
}

TEST(HalvexPartialLibrary, TheStandInExportsEveryEntryButWDGPet)
{
    Halvex::LoadDriverLibrary();
    const std::string library = LibraryFileAt(reinterpret_cast<void*>(Halvex::GetNumCards));
    ASSERT_FALSE(library.empty());
    std::set<std::string> expected(EntryNames.begin(), EntryNames.end());
    expected.erase("WDGPet");
    EXPECT_EQ(ExportedFunctions(library), expected);
}

TEST(HalvexPartialLibrary, LaterLoadLooksEveryEntryUpAgain)
{
    Halvex::LoadDriverLibrary();
    const std::vector<TReference> resolved = CurrentReferences();
    // Clearing three found references shows that a second load after an incomplete one looks every
    // entry up again, and each comes back to the address it held.
    Halvex::GetNumCards = nullptr;
    Halvex::WDGReadTemp = nullptr;
    Halvex::RelOutPortDWord = nullptr;

    Halvex::LoadDriverLibrary();

    EXPECT_EQ(CurrentReferences(), resolved);
    EXPECT_FALSE(Halvex::DriverLoaded);
}
