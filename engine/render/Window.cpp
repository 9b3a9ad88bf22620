/*
 * Connects an SDL window to the engine: the constructor opens it and hands it to the renderer, Run
 * repeats event handling, one engine step and a sleep, and the destructor undoes the set-up in
 * reverse. Sizes and pointer positions are kept in renderer pixels, which can differ from window
 * points on dense displays.
 */
#include "engine/render/Window.h"

#include <SDL.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "engine/Engine.h"
#include "engine/QuitRequest.h"
#include "engine/render/RenderSystem.h"

namespace engine {

struct GameWindow::State {
  SDL_Window* Window = nullptr;
  bool MouseDown = false;
};

GameWindow::GameWindow(Engine& engine, const std::string& title, int width, int height)
    : Owner(engine), Impl(std::make_unique<State>()) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
  Impl->Window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (Impl->Window == nullptr) {
    // The destructor does not run when a constructor throws, so the video subsystem is released
    // here by hand.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
  }
  // SDL reads this hint when a texture is created, so it is set before the renderer gets the
  // window.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  Owner.Service<RenderSystem>().AttachWindow(Impl->Window);
  int pixelsW = width, pixelsH = height;
  // With high DPI allowed the output can be larger than requested: 1280x720 points at scale 2 give
  // 2560x1440 pixels.
  SDL_GetRendererOutputSize(SDL_GetRenderer(Impl->Window), &pixelsW, &pixelsH);
  ScreenInfo& screen = Owner.GetScreen();
  screen.Width = pixelsW;
  screen.Height = pixelsH;
  screen.SafeArea = Rect{0, 0, static_cast<float>(pixelsW), static_cast<float>(pixelsH)};
  SDL_StartTextInput();
}

GameWindow::~GameWindow() {
  // SDL frees the renderer with the window: its textures must go first, while both exist.
  Owner.Service<RenderSystem>().DetachWindow();
  SDL_StopTextInput();
  if (Impl->Window) SDL_DestroyWindow(Impl->Window);
  // SDL counts subsystem users, so this balances the constructor's one SDL_InitSubSystem.
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Drains SDL's queue into the engine's input and screen. Returns false at a quit event, leaving
// any later events unread.
bool GameWindow::PumpEvents() {
  Input& input = Owner.GetInput();
  ScreenInfo& screen = Owner.GetScreen();
  int windowW = 1, windowH = 1;
  SDL_GetWindowSize(Impl->Window, &windowW, &windowH);
  // Mouse coordinates are in window points; the screen is in renderer pixels.
  float toPixelsX = static_cast<float>(screen.Width) / windowW;
  // For example, a 1280 point window on a 2560 pixel screen gives a factor of 2, so a click at 100
  // lands at 200.
  float toPixelsY = static_cast<float>(screen.Height) / windowH;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT:
        return false;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            event.window.event == SDL_WINDOWEVENT_EXPOSED) {
          int w = 0, h = 0;
          SDL_GetRendererOutputSize(SDL_GetRenderer(Impl->Window), &w, &h);
          screen.Width = w;
          screen.Height = h;
          screen.SafeArea = Rect{0, 0, static_cast<float>(w), static_cast<float>(h)};
          // The draw list may be unchanged after an expose, and an unchanged list is not redrawn,
          // so a present has to be forced.
          Owner.Service<RenderSystem>().Invalidate();
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT) {
          Impl->MouseDown = true;
          input.PointerDown(0, {event.button.x * toPixelsX, event.button.y * toPixelsY});
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT) {
          Impl->MouseDown = false;
          input.PointerUp(0, {event.button.x * toPixelsX, event.button.y * toPixelsY});
        }
        break;
      case SDL_MOUSEMOTION:
        input.PointerMove(0, {event.motion.x * toPixelsX, event.motion.y * toPixelsY});
        break;
      case SDL_MOUSEWHEEL:
        input.Wheel(static_cast<float>(event.wheel.y));
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // Real touches come as fingers 1.. so they do not clash with the mouse.
        int finger = 1 + static_cast<int>(event.tfinger.fingerId % 8);
        // SDL gives finger positions as fractions of the window, so they scale by the screen size
        // and not by the mouse factors: 0.5 on a 1920 wide screen is 960.
        Vector2 at{event.tfinger.x * screen.Width, event.tfinger.y * screen.Height};
        if (event.type == SDL_FINGERDOWN)
          input.PointerDown(finger, at);
        else if (event.type == SDL_FINGERUP)
          input.PointerUp(finger, at);
        else
          input.PointerMove(finger, at);
        break;
      }
      case SDL_TEXTINPUT:
        input.TextEntered(event.text.text);
        break;
      case SDL_KEYDOWN:
        // Typed characters arrive as SDL_TEXTINPUT; only keys that act without producing text are
        // mapped here.
        switch (event.key.keysym.sym) {
          case SDLK_ESCAPE:
          case SDLK_AC_BACK:
            input.KeyPressed(Key::Escape);
            break;
          case SDLK_BACKSPACE:
            input.KeyPressed(Key::Backspace);
            break;
          case SDLK_RETURN:
          case SDLK_KP_ENTER:
            input.KeyPressed(Key::Enter);
            break;
          case SDLK_DELETE:
            input.KeyPressed(Key::Delete);
            break;
          default:
            break;
        }
        break;
      default:
        break;
    }
  }
  return true;
}

void GameWindow::Run(int64_t maxFrames, const std::function<void(int64_t)>& beforeFrame) {
  using Clock = std::chrono::steady_clock;
  // The clock counts whole ticks, so the fractional frame length is converted once, before the
  // loop.
  const auto frame = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(Time::kFrameSeconds));
  auto next = Clock::now();
  for (int64_t count = 0; maxFrames <= 0 || count < maxFrames; ++count) {
    // Events are read before the step so that the frame sees the newest input, and a quit ends the
    // loop without running another frame.
    if (!PumpEvents() || QuitWasRequested(Owner)) break;
    if (beforeFrame) beforeFrame(count + 1);
    Owner.Step();
    // The deadline moves by a fixed step and not from the current time, so a slightly late frame
    // is made up by shorter sleeps. At 60 frames per second, being 50 ms late is caught up, while
    // more than five frames, about 83 ms, resets the deadline.
    next += frame;
    auto now = Clock::now();
    // After a stall (a dragged window) the loop resumes instead of racing to catch up.
    if (now > next + frame * 5) next = now;
    if (next > now) std::this_thread::sleep_until(next);
  }
  // Reached by closing, a quit request or the frame limit alike.
  Owner.Quit();
}

}  // namespace engine
