/* Runs a huge prompt COM file in a real-mode x86 emulator over a made-up DOS memory image: the
 * program's PSP, a middle PSP and the top command interpreter's PSP (whose parent is itself),
 * its environment block with the memory control block before it, and a guard area after it.
 *
 * Usage: comstub FILE.COM ENV_PARAGRAPHS OUT.ENV
 * Writes the environment block as the program left it to OUT.ENV. Exit code 0 when the program
 * ended with INT 20h and the guard area is untouched, 2 when it wrote past the block, 3 when it
 * did not end, 1 on a usage or file error. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <x86emu.h>

enum {
    kTopPsp = 0x0100, kMiddlePsp = 0x0180, kEnvironment = 0x0200, kProgram = 0x1000,
    kGuardBytes = 256, kGuardByte = 0xAA,
};

static int terminated;

static int Interrupt(x86emu_t *emu, u8 number, unsigned type) {
    (void)type;
    if (number != 0x20) return 0;
    terminated = 1;
    x86emu_stop(emu);
    return 1;
}

static void PutWord(x86emu_t *emu, unsigned addr, unsigned value) {
    x86emu_write_byte_noperm(emu, addr, value & 0xFF);
    x86emu_write_byte_noperm(emu, addr + 1, value >> 8);
}

static void PutBytes(x86emu_t *emu, unsigned addr, const char *bytes, size_t count) {
    for (size_t i = 0; i < count; ++i) x86emu_write_byte_noperm(emu, addr + i, (unsigned char)bytes[i]);
}

static void MakePsp(x86emu_t *emu, unsigned segment, unsigned parent, unsigned environment) {
    unsigned base = segment << 4;
    x86emu_write_byte_noperm(emu, base, 0xCD);
    x86emu_write_byte_noperm(emu, base + 1, 0x20);
    PutWord(emu, base + 0x16, parent);
    PutWord(emu, base + 0x2C, environment);
}

int main(int argc, char **argv) {
    if (argc != 4) return 1;
    static unsigned char program[0x10000];
    FILE *in = fopen(argv[1], "rb");
    if (!in) return 1;
    size_t size = fread(program, 1, sizeof program - 0x100, in);
    fclose(in);
    unsigned paragraphs = (unsigned)atoi(argv[2]);

    x86emu_t *emu = x86emu_new(X86EMU_PERM_RWX, X86EMU_PERM_RW);
    x86emu_set_intr_handler(emu, Interrupt);

    MakePsp(emu, kTopPsp, kTopPsp, kEnvironment);
    MakePsp(emu, kMiddlePsp, kTopPsp, 0x0700);
    MakePsp(emu, kProgram, kMiddlePsp, 0x0800);

    unsigned mcb = (kEnvironment - 1) << 4;
    x86emu_write_byte_noperm(emu, mcb, 'M');
    PutWord(emu, mcb + 1, kTopPsp);
    PutWord(emu, mcb + 3, paragraphs);
    unsigned env = kEnvironment << 4, end = env + paragraphs * 16;
    static const char variables[] = "PATH=C:\\DOS\0PROMPT=OLD$G\0COMSPEC=C:\\COMMAND.COM\0";
    for (unsigned a = env; a < end; ++a) x86emu_write_byte_noperm(emu, a, 0);
    PutBytes(emu, env, variables, sizeof variables);
    for (unsigned a = end; a < end + kGuardBytes; ++a) x86emu_write_byte_noperm(emu, a, kGuardByte);

    PutBytes(emu, (kProgram << 4) + 0x100, (const char *)program, size);
    x86emu_set_seg_register(emu, emu->x86.R_CS_SEL, kProgram);
    x86emu_set_seg_register(emu, emu->x86.R_DS_SEL, kProgram);
    x86emu_set_seg_register(emu, emu->x86.R_ES_SEL, kProgram);
    x86emu_set_seg_register(emu, emu->x86.R_SS_SEL, kProgram);
    emu->x86.R_IP = 0x100;
    emu->x86.R_SP = 0xFFFE;
    emu->max_instr = 10000000;
    x86emu_run(emu, X86EMU_RUN_MAX_INSTR);

    FILE *out = fopen(argv[3], "wb");
    if (!out) return 1;
    for (unsigned a = env; a < end; ++a) fputc(x86emu_read_byte_noperm(emu, a), out);
    fclose(out);
    int guardIntact = 1;
    for (unsigned a = end; a < end + kGuardBytes; ++a)
        if (x86emu_read_byte_noperm(emu, a) != kGuardByte) guardIntact = 0;
    x86emu_done(emu);
    if (!terminated) return 3;
    return guardIntact ? 0 : 2;
}
