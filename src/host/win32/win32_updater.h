#pragma once
// The updater channel on Windows: the update library loaded from the
// program's folder or System32 only, the package query and the known folder.

#include <windows.h>

#include "updater_channel.h"

namespace tavro::host {

class EngineView;

/// The update-signature public key, a build setting (TAVRO_UPDATE_PUBLIC_KEY,
/// src/app/desktop_updates/update_key.cmake).
const char* UpdatePublicKey();

/// Keeps the window for the shutdown request and installs the channel's handler.
void RegisterUpdaterChannel(EngineView& engine, HWND window);
/// Removes the handler, stops the library when it runs, forgets the window.
void ReleaseUpdaterChannel(EngineView& engine);

/// True when this process has a package identity.
bool RunsAsPackage();

}  // namespace tavro::host
