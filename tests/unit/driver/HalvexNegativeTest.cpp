#include "HalvexTestSupport.h"

#include <gtest/gtest.h>

// The library on the search path exports every entry but fails to count the cards: it is loaded like
// any complete library (what the program makes of the count is the supporter's to test).
TEST(HalvexFailingLibrary, IsLoadedLikeAnyCompleteLibrary)
{
    Halvex::LoadDriverLibrary();

    EXPECT_TRUE(Halvex::DriverLoaded);
    EXPECT_EQ(ExportedNameAt(reinterpret_cast<void*>(Halvex::GetNumCards)), "GetNumCards");
}
