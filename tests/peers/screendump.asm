; SCREENDUMP NAME: writes the 4000 bytes of colour text page 0 (B800:0000) to the file NAME.
; SCREENDUMP /K NAME: stays resident and writes them when a program next waits for a key
; (int 16h, function 00h or 10h); that program then reads Enter, so it runs on to its end.
; Assemble with: nasm -f bin -o SCREENDUMP.COM screendump.asm
        org 100h

        jmp start

old16   dd 0                    ; the keyboard services before us
armed   db 0                    ; 1 until the key wait has been dumped
name    dw 0                    ; the file name, in the command tail

key_hook:
        cmp byte [cs:armed], 0
        je chain
        cmp ah, 00h
        je dump_at_key
        cmp ah, 10h
        jne chain
dump_at_key:
        mov byte [cs:armed], 0
        push bx
        push cx
        push dx
        push ds
        push cs
        pop ds
        mov dx, [name]
        call write_page
        pop ds
        pop dx
        pop cx
        pop bx
        mov ax, 1C0Dh           ; Enter
        iret
chain:  jmp far [cs:old16]

; Writes page 0 to the file named at DS:DX; carry set when that failed.
write_page:
        mov ah, 3Ch             ; create
        xor cx, cx
        int 21h
        jc written
        mov bx, ax
        push ds
        mov ax, 0B800h
        mov ds, ax
        xor dx, dx
        mov cx, 4000
        mov ah, 40h             ; write
        int 21h
        pop ds
        mov ah, 3Eh             ; close
        int 21h
written:
        ret
resident_end:

start:  mov si, 81h             ; the command tail
        call skip_blanks
        mov bl, 0               ; 1 for /K
        cmp word [si], '/K'
        je keyed
        cmp word [si], '/k'
        jne named
keyed:  mov bl, 1
        add si, 2
        call skip_blanks
named:  mov [name], si
find_end:
        lodsb
        cmp al, 0Dh
        je ended
        cmp al, ' '
        jne find_end
ended:  mov byte [si-1], 0

        cmp bl, 1
        je go_resident
        mov dx, [name]
        call write_page
        jc failed
        mov ax, 4C00h
        int 21h
failed: mov ax, 4C01h
        int 21h

go_resident:
        mov ax, 3516h           ; get the keyboard vector
        int 21h
        mov [old16], bx
        mov [old16+2], es
        mov dx, key_hook
        mov ax, 2516h           ; set it
        int 21h
        mov byte [armed], 1
        mov dx, (resident_end - $$ + 100h + 15) / 16
        mov ax, 3100h           ; stay resident
        int 21h

skip_blanks:
        lodsb
        cmp al, ' '
        je skip_blanks
        dec si
        ret
