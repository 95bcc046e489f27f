/*
 * Stands between the program and libvterm, so that the program can call the library's usual names
 * without being linked to it. Loaded opens the library once and fills a table of function
 * pointers; each vterm_ function below forwards its arguments through its entry in that table.
 * vterm_new is the one forwarder that triggers the load, so it has to come first and succeed
 * before the others are used.
 */
#include "platform/vtermlib.h"

#include <vterm.h>

#include "platform/library.h"

namespace vtermlib {

namespace {

constexpr const char* kLibraryName = "libvterm.so.0";

// The library's functions that the program calls, found in it by name.
struct Functions {
    // Taking each type from the declaration in vterm.h keeps a pointer's signature in step with
    // the header, so a forwarder that passes the wrong arguments fails to compile. decltype
    // doesn't evaluate its operand, so nothing is called here.
    decltype(&vterm_new) create = nullptr;
    decltype(&vterm_free) free = nullptr;
    decltype(&vterm_set_utf8) setUtf8 = nullptr;
    decltype(&vterm_input_write) inputWrite = nullptr;
    decltype(&vterm_output_set_callback) setOutput = nullptr;
    decltype(&vterm_keyboard_key) keyboardKey = nullptr;
    decltype(&vterm_keyboard_unichar) keyboardChar = nullptr;
    decltype(&vterm_obtain_screen) obtainScreen = nullptr;
    decltype(&vterm_obtain_state) obtainState = nullptr;
    decltype(&vterm_screen_enable_altscreen) enableAltScreen = nullptr;
    decltype(&vterm_screen_get_cell) getCell = nullptr;
    decltype(&vterm_screen_reset) reset = nullptr;
    decltype(&vterm_screen_set_callbacks) setCallbacks = nullptr;
    decltype(&vterm_state_convert_color_to_rgb) toRgb = nullptr;
    decltype(&vterm_state_get_palette_color) paletteColour = nullptr;
};

// Filled by Loaded and read by every forwarder; the pointers are null until then.
Functions functions;

}  // namespace

bool Loaded() {
    // The static runs the lambda once, even with several threads calling, and keeps a failure as
    // well as a success: a library that was not found is not looked for again in this run.
    static const bool loaded = [] {
        // RTLD_NOW resolves the library's own symbols here, so an unresolved one fails the load
        // and not a later call. RTLD_LOCAL keeps its names from being offered to libraries loaded
        // afterwards. The handle is never closed, which keeps the pointers valid until the program
        // ends.
        void* library = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
        Functions& f = functions;
        // The chain stops at the first name that is missing and leaves the later pointers null.
        // The result is then false even though part of the table is filled, so the table is usable
        // only when this is true.
        return library != nullptr && platform::FindFunction(library, "vterm_new", f.create) &&
               platform::FindFunction(library, "vterm_free", f.free) &&
               platform::FindFunction(library, "vterm_set_utf8", f.setUtf8) &&
               platform::FindFunction(library, "vterm_input_write", f.inputWrite) &&
               platform::FindFunction(library, "vterm_output_set_callback", f.setOutput) &&
               platform::FindFunction(library, "vterm_keyboard_key", f.keyboardKey) &&
               platform::FindFunction(library, "vterm_keyboard_unichar", f.keyboardChar) &&
               platform::FindFunction(library, "vterm_obtain_screen", f.obtainScreen) &&
               platform::FindFunction(library, "vterm_obtain_state", f.obtainState) &&
               platform::FindFunction(library, "vterm_screen_enable_altscreen",
                                      f.enableAltScreen) &&
               platform::FindFunction(library, "vterm_screen_get_cell", f.getCell) &&
               platform::FindFunction(library, "vterm_screen_reset", f.reset) &&
               platform::FindFunction(library, "vterm_screen_set_callbacks", f.setCallbacks) &&
               platform::FindFunction(library, "vterm_state_convert_color_to_rgb", f.toRgb) &&
               platform::FindFunction(library, "vterm_state_get_palette_color", f.paletteColour);
    }();
    return loaded;
}

}  // namespace vtermlib

// The program's calls land here, under the library's own names, and go on to the loaded
// library (whose lookups by handle find its own definitions, not these).
using vtermlib::functions;

// Every other call takes what this one made, so the library is loaded by the time it comes.
VTerm* vterm_new(int rows, int cols) {
    // A null result means the library or one of its functions could not be found, or that the
    // library itself returned null. Callers must check it, because the forwarders below call
    // through their pointers without a test.
    return vtermlib::Loaded() ? functions.create(rows, cols) : nullptr;
}
// The terminal was allocated inside the loaded library, so it has to be released there too.
void vterm_free(VTerm* vt) { functions.free(vt); }
void vterm_set_utf8(VTerm* vt, int isUtf8) { functions.setUtf8(vt, isUtf8); }
size_t vterm_input_write(VTerm* vt, const char* bytes, size_t len) {
    return functions.inputWrite(vt, bytes, len);
}
// func and user go on unchanged, and the library then calls func directly, not through this layer.
void vterm_output_set_callback(VTerm* vt, VTermOutputCallback* func, void* user) {
    functions.setOutput(vt, func, user);
}
void vterm_keyboard_key(VTerm* vt, VTermKey key, VTermModifier mod) {
    functions.keyboardKey(vt, key, mod);
}
void vterm_keyboard_unichar(VTerm* vt, uint32_t c, VTermModifier mod) {
    functions.keyboardChar(vt, c, mod);
}
// The screen belongs to the terminal and goes away with vterm_free; it is not freed separately.
VTermScreen* vterm_obtain_screen(VTerm* vt) { return functions.obtainScreen(vt); }
VTermState* vterm_obtain_state(VTerm* vt) { return functions.obtainState(vt); }
void vterm_screen_enable_altscreen(VTermScreen* screen, int altscreen) {
    functions.enableAltScreen(screen, altscreen);
}
int vterm_screen_get_cell(const VTermScreen* screen, VTermPos pos, VTermScreenCell* cell) {
    return functions.getCell(screen, pos, cell);
}
void vterm_screen_reset(VTermScreen* screen, int hard) { functions.reset(screen, hard); }
void vterm_screen_set_callbacks(VTermScreen* screen, const VTermScreenCallbacks* callbacks,
                                void* user) {
    functions.setCallbacks(screen, callbacks, user);
}
// The colour is converted in place: col is both the input and the result.
void vterm_state_convert_color_to_rgb(const VTermState* state, VTermColor* col) {
    functions.toRgb(state, col);
}
void vterm_state_get_palette_color(const VTermState* state, int index, VTermColor* col) {
    functions.paletteColour(state, index, col);
}
