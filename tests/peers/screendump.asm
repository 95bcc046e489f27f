; SCREENDUMP NAME: writes the 4000 bytes of colour text page 0 (B800:0000) to the file NAME.
; Assemble with: nasm -f bin -o SCREENDUMP.COM screendump.asm
        org 100h

        mov si, 81h             ; the command tail
skip:   lodsb
        cmp al, ' '
        je skip
        dec si
        mov dx, si              ; the name starts here
name:   lodsb
        cmp al, 0Dh
        je named
        cmp al, ' '
        jne name
named:  mov byte [si-1], 0

        mov ah, 3Ch             ; create
        xor cx, cx
        int 21h
        jc failed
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
        mov ax, 4C00h
        int 21h
failed: mov ax, 4C01h
        int 21h
