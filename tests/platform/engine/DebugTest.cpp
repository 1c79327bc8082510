/*
 * Tests that a log capture records levels, exceptions and the logging switch, and that type names
 * lose their outer namespaces.
 */
#include <gtest/gtest.h>

#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/TypeName.h"

using namespace platform;

namespace outer::inner {
struct Sample {};
template <class T>
struct Box {};
}  // namespace outer::inner

TEST(Debug, CaptureSinkSeesLevelsAndSwitch) {
    ScopedLogCapture log;
    Debug::Log("one");
    Debug::LogWarning("two");
    Debug::LogError("three");
    Debug::LogException(InvalidOperationException("bad state"));
    Debug::SetLogEnabled(false);
    Debug::LogError("hidden");
    // The switch is global, so it must be on again before other tests log.
    Debug::SetLogEnabled(true);

    EXPECT_EQ(log->Entries().size(), 4u);
    EXPECT_EQ(log->Count(LogType::Warning), 1);
    // The logged text joins the exception's type name, without its namespace, and its message.
    EXPECT_TRUE(log->Contains(LogType::Exception, "InvalidOperationException: bad state"));
    EXPECT_FALSE(log->Contains("hidden"));
}

TEST(TypeName, DropsNamespacesOutsideTemplateArguments) {
    EXPECT_EQ(TypeName<outer::inner::Sample>(), "Sample");
    // Only the outer name is shortened; the template argument keeps its qualifiers.
    EXPECT_EQ(TypeName<outer::inner::Box<outer::inner::Sample>>(), "Box<outer::inner::Sample>");
    EXPECT_EQ(TypeName<int>(), "int");
}
