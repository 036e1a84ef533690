#pragma once

#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

/** Setting and removing the process's environment variables, on every platform: Windows' C
    runtime has no setenv, and there _putenv_s with an empty value removes a variable. Both
    return 0 when done. */
inline int setEnvironmentVariable (const char* name, const char* value)
{
   #if defined (_WIN32)
    return _putenv_s (name, value);
   #else
    return setenv (name, value, 1);
   #endif
}

inline int removeEnvironmentVariable (const char* name)
{
   #if defined (_WIN32)
    return _putenv_s (name, "");
   #else
    return unsetenv (name);
   #endif
}

/** An environment variable set for as long as this lives, then put back as it was (or removed),
    also when a test stops halfway. An empty value removes the variable meanwhile. */
class ScopedEnvironmentVariable
{
public:
    ScopedEnvironmentVariable (const char* variableName, const char* value) : name (variableName)
    {
        if (const auto* previous = std::getenv (name))
            earlier = previous;

        done = (*value == 0 ? removeEnvironmentVariable (name) : setEnvironmentVariable (name, value)) == 0;
    }

    ~ScopedEnvironmentVariable()
    {
        if (earlier.has_value())
            setEnvironmentVariable (name, earlier->c_str());
        else
            removeEnvironmentVariable (name);
    }

    ScopedEnvironmentVariable (const ScopedEnvironmentVariable&) = delete;
    ScopedEnvironmentVariable& operator= (const ScopedEnvironmentVariable&) = delete;

    /** Whether the variable was set (or removed) as asked. */
    bool isSet() const noexcept { return done; }

private:
    const char* name;
    std::optional<std::string> earlier;
    bool done = false;
};

/** Several environment variables set for as long as this lives, each put back as it was. */
class ScopedEnvironment
{
public:
    ScopedEnvironment (std::initializer_list<std::pair<const char*, const char*>> namesAndValues)
    {
        for (const auto& [name, value] : namesAndValues)
            variables.push_back (std::make_unique<ScopedEnvironmentVariable> (name, value));
    }

private:
    std::vector<std::unique_ptr<ScopedEnvironmentVariable>> variables;
};
