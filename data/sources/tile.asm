include pattern.inc

; The routine of the shipped fill patterns: it repeats a tile of W x H cells over the page, cell
; (x, y) taking tile cell ((x - 1) mod W, (y - 1) mod H). tools/mkdata.py puts the title ahead
; of it and the table from data/sources/patterns.ini after it, at "table":
;   W, H, the colour rule (0 the tile's own, 1 the current colour, 2 the seed cell's), the count
;   R of random choices, the offset of the choices from start (a word), the W x H tile cells row
;   by row, then the R choices; a cell is a character and an attribute. With R > 0 a tile
;   character 0 stands for choice (random mod R).
%define width   si+table-start
%define height  si+table-start+1
%define rule    si+table-start+2
%define choices si+table-start+3
%define choiceoffset si+table-start+4
%define cells   si+table-start+6

begin
        mov     si,[bp.base]
        mov     ax,[bp.x]
        dec     ax
        div     byte [width]
        mov     bl,ah
        sub     bh,bh
        mov     ax,[bp.y]
        dec     ax
        div     byte [height]
        mov     al,ah
        mul     byte [width]
        add     bx,ax
        shl     bx,1
        mov     ax,[bx+cells]
        or      al,al
        jnz     colour
        mov     cl,[choices]
        or      cl,cl
        jz      colour
        mov     al,[bp.random]
        sub     ah,ah
        div     cl
        mov     bl,ah
        sub     bh,bh
        shl     bx,1
        add     bx,[choiceoffset]
        mov     ax,[bx+si]
colour:
        cmp     byte [rule],1
        jb      done
        mov     ah,[bp.colour]
        je      done
        mov     ah,[bp.seedattr]
done:
end

table:
