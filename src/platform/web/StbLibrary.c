/* The desktop links Debian's libstb; the browser build compiles the two
   parts the game uses (PNG writing, Perlin noise). */
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STB_PERLIN_IMPLEMENTATION
#include <stb_perlin.h>
