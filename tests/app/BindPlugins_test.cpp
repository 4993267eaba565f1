#include "app/Startup.h"
#include "components/ZipEngineHandle.h"
#include "platform/host/PluginHost.h"

#include <gtest/gtest.h>

// The test programs sit beside the program and its compression library, so start-up's binding
// finds the library exactly as the program does.
TEST(BindPlugins, BindsTheProgramsCallIntoTheCompressionLibrary) {
    _BindPlugins();
    ASSERT_NE(PluginHost::Instance().ClassByName("ZStreamWriter"), nullptr);
    EXPECT_TRUE(PluginHost::Instance().IsZipEngineBound());
    ZipEngineHandle handle = ZipEngineHandle::Obtain();
    ASSERT_TRUE(handle);
    EXPECT_EQ(handle.Record()->RecordVersion, ZipEngineHandle::DefaultRecordVersion);
    EXPECT_TRUE(handle.HasSecondGroup());
}
