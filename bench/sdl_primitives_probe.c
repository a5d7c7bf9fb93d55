/* What llvmpipe charges for 650 small additive sparkles drawn four ways, in
 * a window of the given size: nothing (the floor: clear and present), one
 * batch of textured quads, one batch of untextured four-triangle glows, and
 * points (1, 5 or 9 a sparkle). Prints the median frame of 300. A probe for
 * choosing how to draw the menu's sparkle ring, not part of the build:
 *
 *   gcc -O2 bench/sdl_primitives_probe.c -o /tmp/probe $(sdl2-config --cflags --libs) -lm
 *   Xvfb :78 -screen 0 1920x1080x24 &
 *   for m in 0 1 2 3 4 5; do DISPLAY=:78 LP_NUM_THREADS=2 taskset -c 2,3 /tmp/probe 1920 1080 $m;
 * done
 */
#include <SDL2/SDL.h>
#include <stdio.h>
#include <stdlib.h>
static int cmp(const void* a, const void* b) {
  double x = *(double*)a, y = *(double*)b;
  return x < y ? -1 : x > y;
}
int main(int argc, char** argv) {
  if (argc != 4) {
    fprintf(stderr, "usage: probe WIDTH HEIGHT MODE (0 floor, 1 quads, 2 glows, 3/4/5 points)\n");
    return 2;
  }
  int W = atoi(argv[1]), H = atoi(argv[2]);
  int mode = atoi(argv[3]);
  int n = 650;
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
  SDL_Init(SDL_INIT_VIDEO);
  SDL_Window* w = SDL_CreateWindow("p", 0, 0, W, H, 0);
  SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < 16; y++)
    for (int x = 0; x < 16; x++) {
      int d = (x - 8) * (x - 8) + (y - 8) * (y - 8);
      Uint8 a = d < 64 ? 255 - d * 4 : 0;
      ((Uint32*)s->pixels)[y * 16 + x] = (a << 24) | 0xFFD080;
    }
  SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_ADD);
  SDL_Vertex* v = malloc(sizeof(SDL_Vertex) * n * 6);
  SDL_Vertex* g = malloc(sizeof(SDL_Vertex) * n * 12);
  double times[300];
  for (int f = 0; f < 330; f++) {
    Uint64 t0 = SDL_GetPerformanceCounter();
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    float sx = (float)W / 1024, sy = (float)H / 768;
    for (int i = 0; i < n; i++) {
      float a = i * 0.0097f + f * 0.01f;
      float cx = (512 + 300 * SDL_cosf(a)) * sx, cy = (384 + 150 * SDL_sinf(a)) * sy;
      float h = 4 * sx;
      SDL_Color c = {255, 200, 120, (Uint8)(100 + i % 155)};
      if (mode == 1) {
        SDL_Vertex q[6] = {{{cx - h, cy - h}, c, {0, 0}}, {{cx + h, cy - h}, c, {1, 0}},
                           {{cx + h, cy + h}, c, {1, 1}}, {{cx - h, cy - h}, c, {0, 0}},
                           {{cx + h, cy + h}, c, {1, 1}}, {{cx - h, cy + h}, c, {0, 1}}};
        for (int k = 0; k < 6; k++) v[i * 6 + k] = q[k];
      }
      if (mode == 2) {
        SDL_Color z = c;
        z.a = 0;
        SDL_Vertex ctr = {{cx, cy}, c, {0, 0}};
        SDL_FPoint p[4] = {{cx, cy - h}, {cx + h, cy}, {cx, cy + h}, {cx - h, cy}};
        for (int k = 0; k < 4; k++) {
          g[i * 12 + k * 3] = ctr;
          g[i * 12 + k * 3 + 1] = (SDL_Vertex){p[k], z, {0, 0}};
          g[i * 12 + k * 3 + 2] = (SDL_Vertex){p[(k + 1) % 4], z, {0, 0}};
        }
      }
    }
    if (mode == 1) SDL_RenderGeometry(r, t, v, n * 6, NULL, 0);
    if (mode == 2) {
      SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_ADD);
      SDL_RenderGeometry(r, NULL, g, n * 12, NULL, 0);
    }
    if (mode >= 3) {
      int per = mode == 3 ? 1 : (mode == 4 ? 5 : 9);
      SDL_FPoint* pt = malloc(sizeof(SDL_FPoint) * n * per);
      int m = 0;
      for (int i = 0; i < n; i++) {
        float a = i * 0.0097f + f * 0.01f;
        float x = (512 + 300 * SDL_cosf(a)) * sx, y = (384 + 150 * SDL_sinf(a)) * sy;
        static const int dx[9] = {0, 1, -1, 0, 0, 1, 1, -1, -1},
                         dy[9] = {0, 0, 0, 1, -1, 1, -1, 1, -1};
        for (int k = 0; k < per; k++) {
          pt[m].x = x + dx[k];
          pt[m].y = y + dy[k];
          m++;
        }
      }
      SDL_SetRenderDrawColor(r, 255, 200, 120, 200);
      SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_ADD);
      SDL_RenderDrawPointsF(r, pt, m);
      free(pt);
    }
    SDL_RenderPresent(r);
    Uint64 t1 = SDL_GetPerformanceCounter();
    if (f >= 30) times[f - 30] = (t1 - t0) * 1000.0 / SDL_GetPerformanceFrequency();
  }
  qsort(times, 300, sizeof(double), cmp);
  printf("%dx%d mode %d median %.3f ms\n", W, H, mode, times[150]);
  return 0;
}
