// The OGG Vorbis decoder used by the audio content checks.
#include <stb_vorbis.h>
