// SDL's types that the render headers only name or point at, declared without SDL.h, so that a
// file including those headers does not compile SDL's headers for it. A file that calls SDL, or
// needs one of these types whole, includes SDL's header itself.
#pragma once

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;
union SDL_Event;
struct _TTF_Font;  // SDL_ttf's name behind TTF_Font
typedef struct _TTF_Font TTF_Font;
