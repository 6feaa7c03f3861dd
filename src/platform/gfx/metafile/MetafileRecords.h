#pragma once
// libuemf's record layouts and readers for the metafile player, its functions looked up on first
// use (platform/base/LazyLibrary.h). For use inside platform/gfx/metafile only: the names of the
// functions are redefined below, so no header of libuemf's may come after this one.
extern "C" {
#include <uemf.h>
#include <uemf_safe.h>
#include <uwmf.h>
}

#include "platform/base/LazyLibrary.h"

namespace platform {
// The address of a function of libuemf, opening it on the first call; null when it is missing.
void* MetafileSymbol(const char* name);
}  // namespace platform

#define U_emf_record_safe LUDRA_LAZY(MetafileSymbol, U_emf_record_safe)
#define U_WMRRECSAFE_get LUDRA_LAZY(MetafileSymbol, U_WMRRECSAFE_get)
#define wmfheader_get LUDRA_LAZY(MetafileSymbol, wmfheader_get)
