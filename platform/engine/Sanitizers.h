#pragma once

// TANGLORY_ADDRESS_SANITIZER is 1 when this unit is built with AddressSanitizer, whichever compiler
// builds it: GCC says so with a macro, clang through __has_feature. Code that replaces the global
// allocator must not do so then, since the sanitizer owns it.
#if defined(__SANITIZE_ADDRESS__)
#define TANGLORY_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TANGLORY_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef TANGLORY_ADDRESS_SANITIZER
#define TANGLORY_ADDRESS_SANITIZER 0
#endif
