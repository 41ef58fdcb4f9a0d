// What the window toolkit must be told before it starts.
#pragma once

namespace platform {

// Called before the application object exists:
// - the window is laid out in device pixels at 96 dpi and never scaled by
//   the desktop's text size;
// - Qt's own Unix event dispatcher is used instead of the GLib one: after a
//   wait that leaves user input queued (Sleep during a playback), the GLib
//   dispatcher never delivers that input, so clicks made while a scale plays
//   would be lost instead of handled afterwards.
void prepareToolkit();

} // namespace platform
