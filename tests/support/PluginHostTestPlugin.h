#pragma once

// A tiny plug-in linked into the tests: registers Counter, Twin (same shape as Counter) and
// SubCounter (child of Counter) through the resolver, the way a plug-in library does.

#include "platform/host/PluginSdk.h"

#include <cstdint>

struct CounterData {
    int64_t value;
    int64_t constructed;
};

struct TestPluginState {
    int constructorRuns = 0;
    int destructorRuns = 0;
    PluginClassDescription* counter = nullptr;
    PluginClassDescription* twin = nullptr;
    PluginClassDescription* subCounter = nullptr;
};

// The plug-in's entry, for PluginHost::RunPluginMain.
void TestPluginMain(HostResolveFn resolver);
TestPluginState& TestPlugin();
