#pragma once
// The application suspended in the background (a phone runs no frame for an app it has sent
// there). Kept apart from Engine.h: only the host that sends the app away needs it.
namespace platform {

class Engine;

// Fixed-step mode only: the device's clocks, the unscaled time and the real time since start-up
// move on by seconds at once; no frame runs and the scaled game time stands still (the first frame
// back advances by its usual step). The caller sends the pause and focus notifications around it
// (Engine::SetFocused, Engine::SetPaused). In real-time mode it does nothing: the wall passes by
// itself.
void Suspend(Engine& engine, double seconds);

}  // namespace platform
