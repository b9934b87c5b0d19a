// The stb libraries' implementations for the web build. Natively they come from Debian's libstb.so;
// the browser has no such library, so the web build compiles them here, once.
#ifdef __EMSCRIPTEN__

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

// Ogg Vorbis sounds (engine/audio/OggVorbisDecoder.cpp).
#include <stb_vorbis.h>

#endif
