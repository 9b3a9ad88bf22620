#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/TextRenderer.h"
#include "engine/text/Utf8.h"

namespace {

// About 200 characters of Persian with digits, Latin and half-spaces, as a long tooltip has.
const std::string kParagraph =
    "در این بازی شما مسئول تجارت خارجی کشور هستید "
    "و در هر نوبت با کشورهای همسایه مذاکره می‌کنید، "
    "قراردادهای تازه می‌بندید، به پرسش‌های خبرنگاران "
    "پاسخ می‌دهید و در سال ۱۴۰۵ رأی مجلس را برای "
    "بودجهٔ 2026 به دست می‌آورید.";

constexpr int kBoxWidth = 480;
constexpr int kBoxHeight = 400;

std::unique_ptr<engine::TextRenderer> MakeRenderer(benchmark::State& state) {
  std::filesystem::path folder =
      std::filesystem::path(TOLVARIS_NODE_MODULES) / "vazirmatn/fonts/ttf";
  try {
    engine::FontSettings fonts;
    fonts.Folders = {folder};
    fonts.Regular = "Vazirmatn-Regular.ttf";
    fonts.Fallbacks = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
    return std::make_unique<engine::TextRenderer>(engine::TextRenderer::FontFiles(fonts, false));
  } catch (const engine::FontError& error) {
    state.SkipWithError(error.what());
    return nullptr;
  }
}

void SetCounters(benchmark::State& state) {
  state.counters["chars"] = static_cast<double>(engine::text::DecodeUtf8(kParagraph).size());
}

// Breaking the paragraph into lines with every piece measured afresh.
void BM_TextLayoutParagraph(benchmark::State& state) {
  auto renderer = MakeRenderer(state);
  if (!renderer) return;
  engine::TextStyle style;
  for (auto _ : state) {
    renderer->ClearCache();
    benchmark::DoNotOptimize(renderer->Layout(kParagraph, style, kBoxWidth));
  }
  SetCounters(state);
}
BENCHMARK(BM_TextLayoutParagraph)->Unit(benchmark::kMicrosecond);

// The same with the piece sizes remembered from the previous call (a label laid out again).
void BM_TextLayoutParagraphRemembered(benchmark::State& state) {
  auto renderer = MakeRenderer(state);
  if (!renderer) return;
  engine::TextStyle style;
  for (auto _ : state) benchmark::DoNotOptimize(renderer->Layout(kParagraph, style, kBoxWidth));
  SetCounters(state);
}
BENCHMARK(BM_TextLayoutParagraphRemembered)->Unit(benchmark::kMicrosecond);

// Layout and drawing from nothing: what a new label costs.
void BM_TextRenderParagraphUncached(benchmark::State& state) {
  auto renderer = MakeRenderer(state);
  if (!renderer) return;
  engine::TextStyle style;
  for (auto _ : state) {
    renderer->ClearCache();
    benchmark::DoNotOptimize(renderer->Render(kParagraph, style, kBoxWidth, kBoxHeight));
  }
  SetCounters(state);
}
BENCHMARK(BM_TextRenderParagraphUncached)->Unit(benchmark::kMicrosecond);

// Drawing the same label again: a cache lookup.
void BM_TextRenderParagraphCached(benchmark::State& state) {
  auto renderer = MakeRenderer(state);
  if (!renderer) return;
  engine::TextStyle style;
  renderer->Render(kParagraph, style, kBoxWidth, kBoxHeight);
  for (auto _ : state)
    benchmark::DoNotOptimize(renderer->Render(kParagraph, style, kBoxWidth, kBoxHeight));
  SetCounters(state);
}
BENCHMARK(BM_TextRenderParagraphCached)->Unit(benchmark::kMicrosecond);

// A short rich-text button label drawn from nothing.
void BM_TextRenderLabelUncached(benchmark::State& state) {
  auto renderer = MakeRenderer(state);
  if (!renderer) return;
  engine::TextStyle style;
  const std::string label = "خرید <color=#FFD700>۱۲۰</color> <b>تُن</b> گندم";
  for (auto _ : state) {
    renderer->ClearCache();
    benchmark::DoNotOptimize(renderer->Render(label, style, 320, 64));
  }
}
BENCHMARK(BM_TextRenderLabelUncached)->Unit(benchmark::kMicrosecond);

}  // namespace
