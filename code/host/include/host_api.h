// Common definitions of the host libraries' C interface.
#pragma once

#define HOST_API __attribute__((visibility("default")))

#ifdef __cplusplus
#define HOST_EXTERN_C extern "C"
#else
#define HOST_EXTERN_C
#endif

typedef unsigned long long ullong;
typedef unsigned char uchar;
typedef unsigned int uint;

// A pointer whose value is 1000 or less counts as absent.
#define L_VALID(p) ((ullong)(p) > 1000)
