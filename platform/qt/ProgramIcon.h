#pragma once

// The program's icon: the pictures it carries under ":/icons", in every size it has. Decoding them is
// work no window needs before it first shows, so it runs on another thread while the program reads its
// descriptions, and the application gets the icon when its first window is about to show: before the
// window system maps it, so the window comes up with its icon.
namespace ProgramIcon {

// Starts decoding the pictures, and gives them to the application at the first window's showing.
// Needs the application object.
void StartLoading();
// Waits until the decoding has ended and its thread is gone; at once when none is under way. The
// pictures stay for the first showing.
void AwaitDecoded();

} // namespace ProgramIcon
