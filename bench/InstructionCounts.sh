#!/bin/bash
# Instructions each start-up probe runs from its start to its first frame, counted by callgrind (its
# "Ir"), and the part of them spent in each phase of the start: the inclusive count of the function
# that does the phase. Instruction counts stay the same whatever else the machine is doing; times do not.
# Phases marked "+" do not overlap (those on a worker thread run at the same time as the others); the others lie inside one of those (the photograph's scans are read while the
# description is), and "before main" is what the marked ones leave of the total: loading the program and
# its libraries, and their static set-up. Last comes what the program's thread runs: all but the workers.
#
#   InstructionCounts.sh <output folder> <probe>...
set -euo pipefail
out=$1
shift
mkdir -p "$out"

# <probe>|<phase>|<functions, as callgrind_annotate names them, separated by ";">
phases=(
  "SettingsProbe|+ toolkit start|TApplication::Initialize()"
  "SettingsProbe|+ creating the window and reading its description|void TApplication::CreateForm<TMainForm>(TMainForm*&)"
  "SettingsProbe|  reading the description|TForm::ReadDescription(std::optional<TDescriptionNode> const&)"
  "SettingsProbe|  decoding the photograph: its scans|TJPEGImage::LoadFromData(QByteArray const&)"
  "SettingsProbe|  creating the widgets|TWinControl::HandleNeeded()"
  "SettingsProbe|+ showing, up to the first frame|TApplication::Run()"
  "SettingsProbe|+ decoding the photograph: its pixels, on a worker thread|(anonymous namespace)::WriteOutput("
  "SettingsProbe|+ parsing the description, on a worker thread|CompiledDescriptionOf(QString const&)"
  "SettingsProbe|+ decoding the icon's pictures, on a worker thread|(anonymous namespace)::DecodePictures()"
  "SettingsProbe|+ loading the program's fonts, on a worker thread|(anonymous namespace)::LoadFiles(QString const&)"
  "BareWindowProbe|+ toolkit start|QApplication::QApplication(int&, char**, int)"
  "BareWindowProbe|+ creating the widgets|QMainWindow::QMainWindow(QWidget*, QFlags<Qt::WindowType>);QMenuBar::addMenu(QString const&);QWidget::setWindowTitle(QString const&)"
  "BareWindowProbe|+ showing, up to the first frame|QWidget::showMaximized();QCoreApplication::exec()"
)

# The inclusive count of a function; a line reads "<count> (<percent>)  <file>:<function> [<object>]".
inclusive_count() {
  grep -F ":$2" "$1" | awk '{ gsub(",", "", $1); print $1; exit }'
}

for probe in "$@"; do
  name=$(basename "$probe")
  # The probe ends its process at its first frame, which is when callgrind writes its counts.
  valgrind --tool=callgrind --callgrind-out-file="$out/$name.callgrind" "$probe" >"$out/$name.out" 2>"$out/$name.log"
  callgrind_annotate --inclusive=yes --threshold=100 "$out/$name.callgrind" >"$out/$name.annotated"
  total=$(awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1; exit }' "$out/$name.annotated")
  printf '%s: %d instructions to the first frame\n' "$name" "$total"
  rest=$total
  workers=0
  for entry in "${phases[@]}"; do
    IFS='|' read -r owner phase functions <<<"$entry"
    [[ $name == "$owner"* ]] || continue
    count=0
    IFS=';' read -ra names <<<"$functions"
    for function in "${names[@]}"; do
      count=$((count + $(inclusive_count "$out/$name.annotated" "$function" || true) + 0))
    done
    [[ $phase == +* ]] && rest=$((rest - count))
    [[ $phase == *"on a worker thread" ]] && workers=$((workers + count))
    printf '  %-58s %12d\n' "$phase" "$count"
  done
  printf '  %-58s %12d\n' "+ before main" "$rest"
  # What the program's own thread runs: the time to the frame waits on it, and on the workers only where
  # it must wait for their results.
  printf '  %-58s %12d\n' "= on the program's thread" "$((total - workers))"
done
