#pragma once

#include "driver/Halvex.h"
#include "tests/drivers/HalvexEntries.h"
#include "tests/drivers/TestDriverEnvironment.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// The maker's entry points of the board-driver library, spelt out here as the maker names them, in the
// order the binding resolves them. A name misspelt in the binding's header, its table or the stand-ins
// differs from this list.
inline const std::vector<std::string> EntryNames = {
    "GetNumCards",    "QueryCardInfo",       "QueryBARBase",   "WaitForIRQ",     "COSWaitForIRQ",
    "WDGHandleIRQ",   "AbortRequest",        "CloseCard",      "WDGInit",        "WDGSetTimeout",
    "WDGSetResetDuration", "WDGPet",         "WDGReadTemp",    "WDGReadStatus",  "WDGStart",
    "WDGStop",        "EmergencyReboot",     "InPortB",        "OutPortB",       "InPort",
    "OutPort",        "InPortL",             "OutPortL",       "InPortDWord",    "OutPortDWord",
    "RelInPortB",     "RelOutPortB",         "RelInPort",      "RelOutPort",     "RelInPortL",
    "RelOutPortL",    "RelInPortDWord",      "RelOutPortDWord",
};

// The functions a shared library exports, as `nm -D --defined-only` lists them (type T).
inline std::set<std::string> ExportedFunctions(const std::string& library)
{
    std::set<std::string> names;
    const std::string command = "nm -D --defined-only '" + library + "'";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe)
        return names;
    char line[512];
    while (std::fgets(line, sizeof line, pipe.get())) {
        std::istringstream fields(line);
        std::string address, type, name;
        if (fields >> address >> type >> name && type == "T")
            names.insert(name);
    }
    return names;
}

// One of the binding's references as it stands: the entry's name and the address it holds.
struct TReference {
    std::string Name;
    void* Address = nullptr;
    bool operator==(const TReference&) const = default;
};

// The binding's references, in the order of the stand-ins' entry list.
inline std::vector<TReference> CurrentReferences()
{
#define HALVEX_TEST_REFERENCE(name) TReference{#name, reinterpret_cast<void*>(Halvex::name)},
    return {HALVEX_FOR_EACH_ENTRY(HALVEX_TEST_REFERENCE)};
#undef HALVEX_TEST_REFERENCE
}

// The exported name the loader knows for an address, or "" when the address lies in no library.
inline std::string ExportedNameAt(void* address)
{
    Dl_info info{};
    if (address == nullptr || dladdr(address, &info) == 0 || info.dli_sname == nullptr)
        return {};
    return info.dli_sname;
}

// The file of the library an address lies in, as the loader mapped it.
inline std::string LibraryFileAt(void* address)
{
    Dl_info info{};
    if (address == nullptr || dladdr(address, &info) == 0 || info.dli_fname == nullptr)
        return {};
    return info.dli_fname;
}

// The files of every stand-in library whose code ran in this process, separated by ':'.
inline std::string StandInsThatRan()
{
    const char* record = std::getenv(LoadedFromVariable);
    return record != nullptr ? record : "";
}
