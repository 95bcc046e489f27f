// The window front end: the displayed page drawn in an SDL window with the VGA's font, colours,
// blink and cursor, keys from the keyboard's own press and release events, the mouse and the
// PC speaker.
#pragma once

#include <SDL2/SDL.h>

#include <array>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "frontend/pointer.h"
#include "frontend/script.h"
#include "frontend/speaker.h"
#include "frontend/statusline.h"
#include "output/png.h"
#include "platform/geometry.h"
#include "platform/machine.h"

namespace frontend {

struct WindowOptions {
    int cellWidth = 0;  // 9 as the VGA shows text, or 8; 0: the page's (SAUCE, an XBin's 8, else 9)
    DumpRequest dumps;  // written when the editing loop ends
};

class WindowFrontEnd : public machine::FrontEnd {
public:
    // Opens the window; on failure error says why and the front end is not usable.
    WindowFrontEnd(WindowOptions options, std::string& error);
    ~WindowFrontEnd() override;
    WindowFrontEnd(const WindowFrontEnd&) = delete;
    WindowFrontEnd& operator=(const WindowFrontEnd&) = delete;
    bool Opened() const { return window_ != nullptr; }

    void LookAtEmptyQueue() override;
    void WaitForKey() override;
    void Wait(double seconds) override;
    std::time_t StartTime() override;
    void ToneOn(int hz) override;
    void ToneOff() override;
    void Bell() override;
    void MouseReports(bool on) override;
    // Alt-Y: onto the SDL clipboard.
    void CopyToClipboard(const std::string& text) override;
    void EditorFinished() override;

private:
    double Now() const;
    void SyncClock();
    void StartLook();
    // When the page next changes by itself (the cursor's or the text's blink), from what
    // Present last drew; a long way off when nothing there moves.
    double NextChangeAt(double now) const;
    // Handles events until a key reached the queue or the deadline passed; true for a key.
    bool TakeEvents(double deadline);
    bool Handle(const SDL_Event& event);
    bool KeyDown(const SDL_KeyboardEvent& key);
    void KeyUp(const SDL_KeyboardEvent& key);
    bool Text(const char* utf8);
    bool MouseButton(const SDL_MouseButtonEvent& button, bool down);
    void MouseMotion(const SDL_MouseMotionEvent& motion);
    // The cell of the page under a window pixel.
    PageSpot SpotAt(int x, int y) const;
    // A press (of button pressed), a release or a move at a window pixel, for the page pointer;
    // true when the page took it.
    bool PointAtPage(int x, int y, int pressed);
    // A click on an entry of the file picker as the last frame drew it opens it; false where
    // none is drawn there.
    bool ClickInPicker(int x, int y);
    void MouseWheel(const SDL_MouseWheelEvent& wheel);
    void Queue(uint16_t keyWord);
    void HoldModifiers(uint16_t modifiers);
    void OpenSpeaker();

    int PageWidth() const { return cellWidth_ * geometry::kColumns; }
    int PageHeight() const { return cellHeight_ * geometry::kRows; }
    // The status bar below the page: the terminal's two status rows in the VGA font.
    int BarHeight() const { return kStatusRows * glyphs::StandardFont().height; }
    int WindowHeight() const { return PageHeight() + BarHeight(); }
    int LargestScale(int width, int height) const;
    void SetScale(int scale);
    // The window's size changed: the page is scaled to fit it and drawn again.
    void Layout();
    void Present();
    void DrawCell(int index, uint32_t look);
    // The status bar's cells as they are now, drawn where they changed.
    void PresentBar();
    void DrawBarCell(int index, uint32_t look);

    // The page's font, palette and spacing, as its pictures draw them: a change resizes the
    // window at its scale and draws every cell again.
    void FollowPageDrawing();
    void TakePageDrawing(output::PageStyle style);

    WindowOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_Surface* page_ = nullptr;  // the page at its scale, in the window's own pixel format
    std::array<uint32_t, 16> colours_{};
    output::PageStyle style_;  // what drawing_ points into
    output::Drawing drawing_;
    int cellWidth_ = glyphs::kWideSpacing, cellHeight_ = glyphs::StandardFont().height;
    int scale_ = 1, left_ = 0, top_ = 0;
    bool fullscreen_ = false;

    double start_ = 0;
    std::time_t wallStart_ = 0;

    uint8_t heldFlags_ = 0;     // the shift keys held now
    uint8_t keyFlags_ = 0;      // those held with the last key queued, until the queue is empty
    uint16_t textKeyWord_ = 0;  // a typing key was pressed: its text event is due
    int altCode_ = -1;          // the character code typed on the keypad with Alt, -1 none

    bool mouseOn_ = false;
    int mousePressed_ = 0;  // buttons pressed since the program last found the queue empty
    int mouseHeld_ = 0;
    double mouseDx_ = 0, mouseDy_ = 0;  // motion not yet a whole driver pixel
    PagePointer pointer_;
    ui::PickerLayout pickerDrawn_;  // the file picker's entries as the last frame drew them

    // Per cell what the page surface shows: character, colours and cursor lines.
    std::array<uint32_t, geometry::kCells> shown_{};
    std::array<uint32_t, geometry::kColumns * kStatusRows> barShown_{};
    std::array<uint32_t, 16> barColours_{};  // the VGA's, whatever palette the page has
    std::string loadNoticeSeen_;             // the editor's notice of the last load, once shown
    Notice notice_;
    double barChangesAt_ = -1;  // machine seconds when the bar next changes by itself
    std::vector<SDL_Rect> dirty_;
    bool cursorShown_ = false;  // the page has a cursor that flashes
    bool textBlinks_ = false;   // a cell on the page blinks

    SDL_AudioDeviceID audio_ = 0;
    std::unique_ptr<Speaker> speaker_;  // read by the audio thread while the device is open
};

}  // namespace frontend
