// The settings program: it shows the board's photograph with a highlight circle over every jumper and
// switch to set, and explains each setting in a popup.

#include "app/Template.h"

#include "platform/Forms.h"

#include <cstdio>
#include <exception>

int main()
{
    try {
        Application->Initialize();
        Application->CreateForm(MainForm);
        Application->Run();
    } catch (const std::exception& error) {
        // A main window that cannot be made ends the program: the user is shown why in the standard
        // exception display, and whoever started the program reads it on standard error.
        Application->ShowException(error);
        std::fprintf(stderr, "Settings: %s\n", error.what());
        Application->Finish();
        return 1;
    }
    return 0;
}
