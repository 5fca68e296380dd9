#!/bin/bash
# The Windows side of the board-driver binding, built for 32-bit Windows (the board's platform) with the
# i686 mingw-w64 cross compiler; nothing here is run. It builds the binding's Windows branch with the
# driver's entry table into a small program that loads the driver, and the stand-in driver library, whose
# __stdcall entries must be exported under the undecorated names the binding looks up: no leading
# underscore and no "@<argument bytes>" suffix.
#
# Usage: tests/windows/build.sh <output folder>   (from the source folder)
set -euo pipefail
out=$1
mkdir -p "$out"
cxx=i686-w64-mingw32-g++
flags=(-std=c++20 -O1 -Wall -Wextra -Werror -I.)

"$cxx" "${flags[@]}" -static -o "$out/LoadDriver.exe" \
  tests/windows/LoadDriver.cpp driver/Halvex.cpp platform/DynamicLibrary.cpp
# --kill-at drops the "@<argument bytes>" the __stdcall convention adds to each exported name.
"$cxx" "${flags[@]}" -shared -static-libgcc -static-libstdc++ -Wl,--kill-at -o "$out/Halvex.dll" \
  tests/drivers/Entries.cpp tests/drivers/WatchdogPet.cpp tests/drivers/CardCount.cpp

# The names the binding looks up, from its entry table, against the names the library exports.
looked_up=$(sed -n 's/^ *HALVEX_ENTRY(\([A-Za-z]*\)),$/\1/p' driver/Halvex.cpp | sort)
exported=$(i686-w64-mingw32-objdump -p "$out/Halvex.dll" \
  | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/s/^\s*\[ *[0-9]*\] \(.*\)$/\1/p' | sort)
if [[ $(wc -l <<<"$looked_up") -ne 33 || "$looked_up" != "$exported" ]]; then
  echo "The stand-in Halvex.dll does not export exactly the 33 names the binding looks up:" >&2
  diff <(echo "$looked_up") <(echo "$exported") >&2 || true
  exit 1
fi
echo "Windows build: $out/LoadDriver.exe and $out/Halvex.dll, exporting the 33 entries by their plain names"
