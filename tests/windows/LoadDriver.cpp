// Loads the board-driver library through the binding, as the program does on the board's platform, and
// tells whether the library was found complete and how many cards it reports.

#include "driver/Halvex.h"

#include <cstdio>

int main()
{
    Halvex::LoadDriverLibrary();
    if (!Halvex::DriverLoaded) {
        std::puts("Halvex.dll: missing or incomplete");
        return 1;
    }
    std::printf("Halvex.dll: %d cards\n", static_cast<int>(Halvex::GetNumCards()));
    return 0;
}
