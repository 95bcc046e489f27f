/* A stand-in for the DOS console library, enough for the C source that klim writes: the calls
   write into an 80 x 25 page of character and attribute bytes, which goes to SCREEN.DMP in the
   current directory when the program ends. Like the DOS library, cprintf takes BEL, BS, LF and
   CR as controls and every other byte as a character; it wraps at column 80 (where the DOS
   library would also scroll the window at its last cell). */
#ifndef KLIM_PEER_CONIO_H
#define KLIM_PEER_CONIO_H

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { conio_columns = 80, conio_rows = 25 };

static unsigned char conio_page[conio_rows * conio_columns * 2];
static int conio_x = 1, conio_y = 1;
static unsigned char conio_attr = 7;

static inline void conio_fill(unsigned char attr) {
    for (int i = 0; i < conio_rows * conio_columns; ++i) {
        conio_page[2 * i] = ' ';
        conio_page[2 * i + 1] = attr;
    }
}

static void conio_dump(void) {
    FILE* file = fopen("SCREEN.DMP", "wb");
    if (file == NULL) exit(3);
    fwrite(conio_page, 1, sizeof conio_page, file);
    fclose(file);
}

__attribute__((constructor)) static void conio_start(void) {
    conio_fill(7);
    atexit(conio_dump);
}

static inline void clrscr(void) {
    conio_fill(conio_attr);
    conio_x = conio_y = 1;
}

static inline void textattr(int attr) { conio_attr = (unsigned char)attr; }

static inline void gotoxy(int x, int y) {
    if (x < 1 || x > conio_columns || y < 1 || y > conio_rows) return;
    conio_x = x;
    conio_y = y;
}

static inline void conio_put(unsigned char ch) {
    switch (ch) {
        case '\a': return;
        case '\b':
            if (conio_x > 1) --conio_x;
            return;
        case '\n':
            if (conio_y < conio_rows) ++conio_y;
            return;
        case '\r': conio_x = 1; return;
    }
    if (conio_y <= conio_rows) {
        int offset = ((conio_y - 1) * conio_columns + conio_x - 1) * 2;
        conio_page[offset] = ch;
        conio_page[offset + 1] = conio_attr;
    }
    if (++conio_x > conio_columns) {
        conio_x = 1;
        ++conio_y;
    }
}

__attribute__((format(printf, 1, 2))) static inline int cprintf(const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    int length = vsnprintf(text, sizeof text, format, args);
    va_end(args);
    for (int i = 0; i < length && i < (int)sizeof text - 1; ++i) conio_put((unsigned char)text[i]);
    return length;
}

#endif
