// windows.h as every file of this back end takes it: without the rarely used
// parts, and without the min and max macros and the MessageBox macro, which
// would rename the application object's member.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#undef MessageBox
