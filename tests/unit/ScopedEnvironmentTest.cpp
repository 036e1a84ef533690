#include "EnvironmentVariables.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

namespace
{
    std::optional<std::string> variable (const char* name)
    {
        if (const auto* value = std::getenv (name))
            return std::string (value);

        return {};
    }
}

// A variable a test sets is taken away when the scope ends, by a return or an exception (as a
// failed assertion's), and one that was set before comes back with its old value.
TEST (ScopedEnvironment, PutsEveryVariableBackAsItWas)
{
    constexpr auto fresh = "MORVANE_SCOPED_TEST_FRESH";
    constexpr auto earlier = "MORVANE_SCOPED_TEST_EARLIER";
    ASSERT_EQ (removeEnvironmentVariable (fresh), 0);
    ASSERT_EQ (setEnvironmentVariable (earlier, "before"), 0);

    try
    {
        const ScopedEnvironment environment { { fresh, "1" }, { earlier, "during" } };
        EXPECT_EQ (variable (fresh), "1");
        EXPECT_EQ (variable (earlier), "during");
        throw std::runtime_error ("a test stops halfway");
    }
    catch (const std::runtime_error&) {}

    EXPECT_FALSE (variable (fresh).has_value());
    EXPECT_EQ (variable (earlier), "before");

    {
        const ScopedEnvironmentVariable removed (earlier, "");
        EXPECT_TRUE (removed.isSet());
        EXPECT_FALSE (variable (earlier).has_value());
    }

    EXPECT_EQ (variable (earlier), "before");
    removeEnvironmentVariable (earlier);
}
