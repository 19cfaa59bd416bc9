#pragma once
// The self-updating AppImage's release: a manifest, the package and its
// signature, under a key made for this fake service's run (no private key is
// ever stored). Faults by the manifest's query: "fault=extra-byte" (the
// package sends one byte more than announced), "fault=stall" (half the
// package, then silence), "fault=missing" (the package answers 404),
// "fault=404" (the manifest answers 404).

#include <string>

#include "fake_service.h"

namespace tavro::fake {

/// The Base64 public key the demo package is signed with.
std::string appImageDemoPublicKey(FakeService& svc);
/// Replaces the package (signed anew) and the version its manifest announces.
void setAppImageDemoPackage(FakeService& svc, std::string bytes, std::string version);
/// The manifest's address on this service.
std::string appImageDemoManifestUrl(FakeService& svc, const std::string& fault = {});

}  // namespace tavro::fake
