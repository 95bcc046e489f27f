#include "frontend/window.h"

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "editor/status.h"
#include "frontend/sdlkeys.h"
#include "frontend/wheel.h"
#include "platform/cp437.h"
#include "platform/geometry.h"
#include "platform/glyphs.h"
#include "platform/vga.h"
#include "ui/picker.h"

namespace frontend {

namespace {

// The VGA's rates at its 70 Hz refresh: text blinks every 16 frames, the cursor every 8.
constexpr double kBlinkPeriod = 32.0 / 70;
constexpr double kCursorPeriod = 16.0 / 70;
constexpr double kLongestSleep = 3600;  // waiting for a key with nothing on the page moving
constexpr int kVideoBytes = machine::kPageBytes * machine::kPageCount;
constexpr uint8_t kHiddenCursor = 0x20;
constexpr int kCursorLines = 8;        // the program sets the cursor in the CGA's 8 scan lines
constexpr int kVgaCellHeight = 16;     // the scan lines the VGA puts them on
constexpr uint16_t kAltXKey = 0x2D00;  // closing the window asks to quit as Alt-X does
constexpr int kDriverPixelsPerCell = 8;

constexpr int kSampleRate = 44100;
constexpr int kLowestTone = 19;  // the timer cannot make slower tones

void AudioCallback(void* user, Uint8* stream, int length) {
    FillSamples(*static_cast<Speaker*>(user), reinterpret_cast<int16_t*>(stream),
                length / static_cast<int>(sizeof(int16_t)));
}

// Runs this with standard error going nowhere: the display and sound libraries that SDL tries
// in turn complain there of every one that is not available, which is no news to the user.
template <typename Run>
void Quietly(Run run) {
    std::fflush(stderr);
    int saved = dup(STDERR_FILENO);
    int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (devNull >= 0) dup2(devNull, STDERR_FILENO);
    run();
    if (saved >= 0) {
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
    if (devNull >= 0) close(devNull);
}

// What a cell looks like: its glyph, foreground, background, and the cursor lines over it.
uint32_t CellLook(uint8_t ch, int fg, int bg, int cursorFrom, int cursorTo) {
    return ch | fg << 8 | bg << 12 | static_cast<uint32_t>(cursorFrom + 1) << 16 |
           static_cast<uint32_t>(cursorTo + 1) << 24;
}

}  // namespace

WindowFrontEnd::WindowFrontEnd(WindowOptions options, std::string& error)
    : options_(std::move(options)) {
    // The page is drawn in software and only changed cells are sent: a GL renderer behind
    // the window surface would cost more than all the drawing.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // SIGINT and SIGTERM end the program as they do in a terminal, not as a window close.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    int started = -1;
    Quietly([&started] { started = SDL_Init(SDL_INIT_VIDEO); });
    if (started != 0) {
        error = SDL_GetError();
        return;
    }
    // Where no display answers, SDL falls back on drivers that show nothing: unless they were
    // asked for, a window there would wait for keys nobody can type.
    std::string driver = SDL_GetCurrentVideoDriver();
    if ((driver == "offscreen" || driver == "dummy") && !std::getenv("SDL_VIDEODRIVER")) {
        error = "no display (DISPLAY or WAYLAND_DISPLAY is not set, or nothing answers there)";
        SDL_Quit();
        return;
    }
    TakePageDrawing(output::PageStyleNow());
    SDL_Rect usable{0, 0, PageWidth(), WindowHeight()};
    SDL_GetDisplayUsableBounds(0, &usable);
    scale_ = LargestScale(usable.w, usable.h);
    window_ = SDL_CreateWindow("klim", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               PageWidth() * scale_, WindowHeight() * scale_, SDL_WINDOW_RESIZABLE);
    if (!window_) {
        error = SDL_GetError();
        SDL_Quit();
        return;
    }
    SDL_SetWindowMinimumSize(window_, PageWidth(), WindowHeight());
    SDL_StartTextInput();
    Quietly([this] { OpenSpeaker(); });
    start_ = Now();
    wallStart_ = std::time(nullptr);
    machine::m.mouse.present = true;
    Layout();
}

WindowFrontEnd::~WindowFrontEnd() {
    if (!window_) return;
    if (audio_) SDL_CloseAudioDevice(audio_);
    SDL_FreeSurface(page_);
    SDL_DestroyWindow(window_);
    SDL_Quit();
    machine::m.shiftFlags = 0;
}

// Without an audio device the speaker stays silent; the program never waits for it.
void WindowFrontEnd::OpenSpeaker() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    auto speaker = std::make_unique<Speaker>();
    SDL_AudioSpec want{}, have{};
    want.freq = kSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = AudioCallback;
    want.userdata = speaker.get();
    audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (audio_ == 0) return;
    speaker->sampleRate = have.freq;
    SDL_PauseAudioDevice(audio_, 0);
    speaker_ = std::move(speaker);
}

double WindowFrontEnd::Now() const {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

void WindowFrontEnd::SyncClock() {
    double t = Now() - start_;
    if (t > machine::m.seconds) machine::AdvanceTime(t - machine::m.seconds);
}

std::time_t WindowFrontEnd::StartTime() { return wallStart_; }

void WindowFrontEnd::StartLook() {
    // A key's shift keys and a click's button count as held until the queue is empty again.
    keyFlags_ = 0;
    machine::m.shiftFlags = heldFlags_;
    mousePressed_ = 0;
    machine::m.mouse.buttons = mouseHeld_;
}

void WindowFrontEnd::LookAtEmptyQueue() {
    StartLook();
    Present();
    double now = Now();
    if (!TakeEvents(now)) TakeEvents(now + machine::kFrameSeconds);
    SyncClock();
}

// The next half period of each blink that shows on the page.
double WindowFrontEnd::NextChangeAt(double now) const {
    double t = now - start_, next = now + kLongestSleep;
    for (auto [moves, period] :
         {std::pair{cursorShown_, kCursorPeriod}, {textBlinks_, kBlinkPeriod}}) {
        double half = period / 2;
        if (moves) next = std::min(next, start_ + (std::floor(t / half) + 1) * half);
    }
    // The bar's report of a save goes after a few seconds.
    if (barChangesAt_ >= 0) next = std::min(next, std::max(now, start_ + barChangesAt_));
    return next;
}

// Sleeps until an event queues a key, waking only to draw the page where it changes by itself
// (the blinks) and at the program's timer deadline.
void WindowFrontEnd::WaitForKey() {
    StartLook();
    for (;;) {
        Present();
        double now = Now(), deadline = NextChangeAt(now);
        double timer = machine::m.timerDeadline;
        bool timed = timer >= 0;
        if (timed) deadline = std::min(deadline, now + std::max(0.0, timer - machine::m.seconds));
        bool queued = TakeEvents(deadline);
        SyncClock();
        if (queued || (timed && machine::m.seconds >= timer)) return;
    }
}

void WindowFrontEnd::Wait(double seconds) {
    double deadline = Now() + seconds;
    Present();
    while (Now() < deadline) {
        TakeEvents(std::min(deadline, Now() + machine::kFrameSeconds));
        SyncClock();
        Present();
    }
    SyncClock();
}

bool WindowFrontEnd::TakeEvents(double deadline) {
    bool queued = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) queued |= Handle(event);
    while (!queued) {
        int ms = static_cast<int>(std::ceil((deadline - Now()) * 1000));
        if (ms <= 0 || !SDL_WaitEventTimeout(&event, ms)) break;
        queued |= Handle(event);
        while (SDL_PollEvent(&event)) queued |= Handle(event);
    }
    return queued;
}

bool WindowFrontEnd::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT: Queue(kAltXKey); return true;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                event.window.event == SDL_WINDOWEVENT_EXPOSED)
                Layout();
            return false;
        case SDL_KEYDOWN: return KeyDown(event.key);
        case SDL_KEYUP: KeyUp(event.key); return false;
        case SDL_TEXTINPUT: return Text(event.text.text);
        case SDL_MOUSEMOTION: MouseMotion(event.motion); return false;
        case SDL_MOUSEBUTTONDOWN: return MouseButton(event.button, true);
        case SDL_MOUSEBUTTONUP: return MouseButton(event.button, false);
        case SDL_MOUSEWHEEL: MouseWheel(event.wheel); return false;
        default: return false;
    }
}

void WindowFrontEnd::Queue(uint16_t keyWord) {
    keyFlags_ = heldFlags_;
    machine::m.shiftFlags = heldFlags_ | keyFlags_;
    machine::QueueKey(keyWord);
}

// The hooks see the shift keys as they change (the grab watches Ctrl, Alt and Shift held alone).
void WindowFrontEnd::HoldModifiers(uint16_t modifiers) {
    uint8_t flags = ShiftFlags(modifiers);
    if (flags == heldFlags_) return;
    heldFlags_ = flags;
    machine::m.shiftFlags = heldFlags_ | keyFlags_;
    SyncClock();
}

bool WindowFrontEnd::KeyDown(const SDL_KeyboardEvent& key) {
    uint16_t modifiers = key.keysym.mod;
    HoldModifiers(modifiers);
    SDL_Scancode code = key.keysym.scancode;
    bool alt = modifiers & KMOD_ALT;
    if (alt && (code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER)) {
        fullscreen_ = !fullscreen_;
        SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        return false;
    }
    if (code == SDL_SCANCODE_F11 && !fullscreen_) {
        SDL_Rect usable{0, 0, PageWidth(), WindowHeight()};
        SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(window_), &usable);
        SetScale(scale_ % LargestScale(usable.w, usable.h) + 1);
        return false;
    }
    textKeyWord_ = 0;
    KeyTranslation translation = TranslateKey(code, modifiers);
    switch (translation.action) {
        case KeyAction::None: return false;
        case KeyAction::Queue: Queue(translation.keyWord); return true;
        case KeyAction::Text: textKeyWord_ = translation.keyWord; return false;
        case KeyAction::Break:
            keyFlags_ = heldFlags_;
            machine::QueueBreak();
            return true;
        case KeyAction::AltDigit:
            altCode_ = (std::max(altCode_, 0) * 10 + translation.digit) & 0xFF;
            return false;
    }
    return false;
}

// Letting Alt go ends a character code typed on the keypad, as on the PC, whose BIOS drops a
// code of 0 (that key word is the break's).
void WindowFrontEnd::KeyUp(const SDL_KeyboardEvent& key) {
    HoldModifiers(key.keysym.mod);
    if ((key.keysym.mod & KMOD_ALT) || altCode_ < 0) return;
    if (altCode_ > 0) Queue(static_cast<uint16_t>(altCode_));
    altCode_ = -1;
}

// The text of a typing key, or a character outside ASCII that the keyboard layout made.
bool WindowFrontEnd::Text(const char* utf8) {
    if (heldFlags_ & (machine::kCtrl | machine::kAlt)) return false;  // the key event counts
    std::string text = utf8;
    bool queued = false;
    size_t at = 0;
    while (at < text.size()) {
        char32_t cp = 0;
        size_t length = cp437::DecodeUtf8(text, at, cp);
        if (length == 0) break;
        at += length;
        int byte = cp437::FromUnicode(cp);
        if (byte <= 0 || (byte < 0x80 && textKeyWord_ == 0)) continue;
        Queue(TextKeyWord(static_cast<uint8_t>(byte), textKeyWord_));
        textKeyWord_ = 0;
        queued = true;
    }
    return queued;
}

void WindowFrontEnd::MouseMotion(const SDL_MouseMotionEvent& motion) {
    if (!mouseOn_) {
        if (mouseHeld_) PointAtPage(motion.x, motion.y, -1);
        return;
    }
    // The driver's pointer follows the host pointer's motion, 8 driver pixels to a cell.
    machine::Mouse& mouse = machine::m.mouse;
    mouseDx_ += motion.xrel * kDriverPixelsPerCell / double(cellWidth_ * scale_);
    mouseDy_ += motion.yrel * kDriverPixelsPerCell / double(cellHeight_ * scale_);
    int dx = static_cast<int>(mouseDx_), dy = static_cast<int>(mouseDy_);
    mouse.x += dx;
    mouse.y += dy;
    mouseDx_ -= dx;
    mouseDy_ -= dy;
}

bool WindowFrontEnd::MouseButton(const SDL_MouseButtonEvent& button, bool down) {
    int index = button.button == SDL_BUTTON_LEFT ? 0 : button.button == SDL_BUTTON_RIGHT ? 1 : -1;
    if (index < 0) return false;
    if (!down) {
        mouseHeld_ &= ~(1 << index);
        return !mouseOn_ && PointAtPage(button.x, button.y, -1);
    }
    mouseHeld_ |= 1 << index;
    if (!mouseOn_) return PointAtPage(button.x, button.y, index);
    if (index == 0 && ClickInPicker(button.x, button.y)) return true;
    machine::Mouse& mouse = machine::m.mouse;
    ++mouse.presses[index];
    mousePressed_ |= 1 << index;
    mouse.buttons = mouseHeld_ | mousePressed_;
    return true;
}

PageSpot WindowFrontEnd::SpotAt(int x, int y) const {
    return SpotAtPixel(x - left_, y - top_, cellWidth_ * scale_, cellHeight_ * scale_);
}

bool WindowFrontEnd::PointAtPage(int x, int y, int pressed) {
    PointerKeys made = pointer_.Report({SpotAt(x, y), mouseHeld_, pressed});
    for (uint16_t key : made.keys) {
        if (!made.withoutShift) {
            Queue(key);
            continue;
        }
        heldFlags_ = keyFlags_ = machine::m.shiftFlags = 0;
        machine::QueueKey(key);
    }
    return made.taken;
}

bool WindowFrontEnd::ClickInPicker(int x, int y) {
    std::vector<uint16_t> keys = PickerClickKeys(pickerDrawn_, SpotAt(x, y));
    for (uint16_t key : keys) Queue(key);
    return !keys.empty();
}

void WindowFrontEnd::MouseWheel(const SDL_MouseWheelEvent& wheel) {
    TurnWheel(-wheel.y * kWheelRows);
}

void WindowFrontEnd::MouseReports(bool on) {
    mouseOn_ = on;
    mouseDx_ = mouseDy_ = 0;
}

void WindowFrontEnd::CopyToClipboard(const std::string& text) {
    if (!text.empty()) SDL_SetClipboardText(text.c_str());
}

int WindowFrontEnd::LargestScale(int width, int height) const {
    return std::max(1, std::min(width / PageWidth(), height / WindowHeight()));
}

void WindowFrontEnd::SetScale(int scale) {
    SDL_SetWindowSize(window_, PageWidth() * scale, WindowHeight() * scale);
    Layout();
}

void WindowFrontEnd::Layout() {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return;
    scale_ = LargestScale(surface->w, surface->h);
    left_ = (surface->w - PageWidth() * scale_) / 2;
    top_ = (surface->h - WindowHeight() * scale_) / 2;
    SDL_FreeSurface(page_);
    page_ = SDL_CreateRGBSurfaceWithFormat(0, PageWidth() * scale_, WindowHeight() * scale_, 32,
                                           SDL_PIXELFORMAT_RGB888);
    std::array<uint32_t, 16> vga = output::StandardPalette();
    for (int i = 0; i < 16; ++i) {
        uint32_t rgb = drawing_.palette[i];
        colours_[i] = SDL_MapRGB(page_->format, rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF);
        barColours_[i] =
            SDL_MapRGB(page_->format, vga[i] >> 16, (vga[i] >> 8) & 0xFF, vga[i] & 0xFF);
    }
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    SDL_UpdateWindowSurface(window_);
    shown_.fill(~0u);
    barShown_.fill(~0u);
}

namespace {

// Draws a cell's glyph rows into the surface at rect (unscaled width and height), each pixel a
// square of scale.
void PaintCell(SDL_Surface* surface, const SDL_Rect& rect, int scale, const uint8_t* glyphBits,
               int glyphHeight, uint8_t ch, uint32_t fg, uint32_t bg, int cursorFrom, int cursorTo,
               int width) {
    for (int y = 0; y < glyphHeight; ++y) {
        unsigned bits = glyphs::RowBits(glyphBits, glyphHeight, ch, y, width);
        bool cursor = y >= cursorFrom && y <= cursorTo;
        for (int x = 0; x < width; ++x) {
            bool on = (bits >> (width - 1 - x) & 1) != 0;
            uint32_t colour = on || cursor ? fg : bg;
            for (int sy = 0; sy < scale; ++sy) {
                auto* line =
                    reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                                (rect.y + y * scale + sy) * surface->pitch);
                std::fill_n(line + rect.x + x * scale, scale, colour);
            }
        }
    }
}

}  // namespace

void WindowFrontEnd::DrawCell(int index, uint32_t look) {
    int col = index % geometry::kColumns, row = index / geometry::kColumns;
    int cursorFrom = static_cast<int>((look >> 16) & 0xFF) - 1;
    int cursorTo = static_cast<int>(look >> 24) - 1;
    int width = cellWidth_;
    SDL_Rect rect{col * width * scale_, row * cellHeight_ * scale_, width * scale_,
                  cellHeight_ * scale_};
    PaintCell(page_, rect, scale_, drawing_.glyphBits, drawing_.glyphHeight, look & 0xFF,
              colours_[(look >> 8) & 15], colours_[(look >> 12) & 15], cursorFrom, cursorTo, width);
    rect.x += left_;
    rect.y += top_;
    dirty_.push_back(rect);
}

void WindowFrontEnd::DrawBarCell(int index, uint32_t look) {
    const glyphs::Font& font = glyphs::StandardFont();
    int col = index % geometry::kColumns, row = index / geometry::kColumns;
    SDL_Rect rect{col * cellWidth_ * scale_, PageHeight() * scale_ + row * font.height * scale_,
                  cellWidth_ * scale_, font.height * scale_};
    PaintCell(page_, rect, scale_, font.bits, font.height, look & 0xFF,
              barColours_[(look >> 8) & 15], barColours_[(look >> 12) & 15], -1, -1, cellWidth_);
    rect.x += left_;
    rect.y += top_;
    dirty_.push_back(rect);
}

void WindowFrontEnd::PresentBar() {
    editor::StatusView view = editor::ReadStatus();
    double now = machine::m.seconds;
    TakeLoadNotice(loadNoticeSeen_, now, notice_);
    StatusCells cells = StatusRows(view, now, notice_);
    barChangesAt_ = StatusLineChangesAt(view, now, notice_);
    for (size_t i = 0; i < barShown_.size(); ++i) {
        uint8_t attr = cells[i * 2 + 1];
        uint32_t look =
            CellLook(cells[i * 2], vga::Foreground(attr), vga::Background(attr), -1, -1);
        if (barShown_[i] == look) continue;
        barShown_[i] = look;
        DrawBarCell(static_cast<int>(i), look);
    }
}

void WindowFrontEnd::TakePageDrawing(output::PageStyle style) {
    style_ = std::move(style);
    // The window's own default is the VGA's nine pixels, where the page says nothing.
    output::PngSettings settings{options_.cellWidth, 1};
    if (settings.spacing == 0 && style_.spacing == 0) settings.spacing = glyphs::kWideSpacing;
    drawing_ = output::DrawingOf(style_, settings);
    if (options_.cellWidth != 0) drawing_.spacing = options_.cellWidth;
    cellWidth_ = drawing_.spacing;
    cellHeight_ = drawing_.glyphHeight;
}

void WindowFrontEnd::FollowPageDrawing() {
    output::PageStyle style = output::PageStyleNow();
    const editor::XBinLook &now = style.look.xbin, &was = style_.look.xbin;
    if (style.look.fromXBin == style_.look.fromXBin && now.font == was.font &&
        now.fontHeight == was.fontHeight && now.palette == was.palette &&
        style.font == style_.font && style.spacing == style_.spacing)
        return;
    int width = cellWidth_, height = cellHeight_;
    TakePageDrawing(std::move(style));
    if (cellWidth_ != width || cellHeight_ != height) {
        SDL_SetWindowMinimumSize(window_, PageWidth(), WindowHeight());
        SetScale(scale_);
    } else {
        Layout();
    }
}

void WindowFrontEnd::Present() {
    FollowPageDrawing();
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface || !page_) return;
    const machine::Crtc& crtc = machine::m.crtc;
    const uint8_t* video = machine::m.video.data();
    double t = Now() - start_;
    bool blinkVisible = std::fmod(t, kBlinkPeriod) < kBlinkPeriod / 2;
    bool cursorVisible = std::fmod(t, kCursorPeriod) < kCursorPeriod / 2;
    int cursorAt = crtc.cursorAddress - crtc.startAddress;
    cursorShown_ =
        !(crtc.cursorStart & kHiddenCursor) && cursorAt >= 0 && cursorAt < geometry::kCells;
    int cursorIndex = cursorShown_ && cursorVisible ? cursorAt : -1;
    // The CGA's cursor lines on the 16 lines of a cell, as the VGA's cursor emulation puts them
    // (the underline 6-7 on lines 13-14); one that wraps round fills the cell.
    int start = std::min(crtc.cursorStart & 0x1F, kCursorLines - 1);
    int end = std::min(crtc.cursorEnd & 0x1F, kCursorLines - 1);
    int from = start == 0 ? 0 : start * 2 + 1, to = end * 2;
    if (end < start) from = 0, to = kVgaCellHeight - 1;
    // A font of other height has them at the same height in the cell.
    from = from * cellHeight_ / kVgaCellHeight;
    to = (to + 1) * cellHeight_ / kVgaCellHeight - 1;
    // The page's iCE colours (Alt-V, SAUCE); a cell's look holds its colours, so a switch redraws
    // the cells it changes.
    bool iceColours = !machine::m.blinkEnabled;
    dirty_.clear();
    textBlinks_ = false;
    size_t first = (crtc.startAddress * 2u) % kVideoBytes;
    for (int i = 0; i < geometry::kCells; ++i) {
        size_t at = (first + i * 2u) % kVideoBytes;
        uint8_t ch = video[at], attr = video[at + 1];
        int fg = vga::Foreground(attr), bg = attr >> 4;
        if (!iceColours) {
            bg = vga::Background(attr);
            textBlinks_ |= vga::Blinks(attr);
            if (vga::Blinks(attr) && !blinkVisible) fg = bg;
        }
        bool cursor = i == cursorIndex;
        uint32_t look = CellLook(ch, fg, bg, cursor ? from : -1, cursor ? to : -1);
        if (shown_[i] == look) continue;
        shown_[i] = look;
        DrawCell(i, look);
    }
    PresentBar();
    pickerDrawn_ = ui::CurrentPickerLayout();
    if (dirty_.empty()) return;
    for (SDL_Rect& rect : dirty_) {
        SDL_Rect source{rect.x - left_, rect.y - top_, rect.w, rect.h};
        SDL_BlitSurface(page_, &source, surface, &rect);
    }
    SDL_UpdateWindowSurfaceRects(window_, dirty_.data(), static_cast<int>(dirty_.size()));
}

void WindowFrontEnd::ToneOn(int hz) {
    if (speaker_ && hz >= kLowestTone) speaker_->toneHz = hz;
}

void WindowFrontEnd::ToneOff() {
    if (speaker_) speaker_->toneHz = 0;
}

void WindowFrontEnd::Bell() {
    if (speaker_) speaker_->bellSamples = static_cast<int>(kBellSeconds * speaker_->sampleRate);
}

void WindowFrontEnd::EditorFinished() { WriteDumps(options_.dumps); }

}  // namespace frontend
