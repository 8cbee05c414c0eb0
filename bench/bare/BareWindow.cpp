// A bare SDL window for side-by-side measurements: SDL's software renderer,
// the window cleared and presented whole once at start and on every mouse
// motion or expose, nothing else.

#include <SDL.h>

int main(int, char**) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Window* window = SDL_CreateWindow("Bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 507, 901,
                                        SDL_WINDOW_RESIZABLE);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  if (!renderer) return 1;
  auto paint = [renderer] {
    SDL_SetRenderDrawColor(renderer, 20, 90, 50, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
  };
  paint();
  for (SDL_Event e; SDL_WaitEvent(&e);) {
    if (e.type == SDL_QUIT) break;
    if (e.type == SDL_MOUSEMOTION || e.type == SDL_WINDOWEVENT) paint();
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
