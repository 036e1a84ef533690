#pragma once

#include <cstdlib>

/** Setting and removing the process's environment variables in tests, on every platform:
    Windows' C runtime has no setenv, and there _putenv_s with an empty value removes a variable.
    Both return 0 when done. */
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
