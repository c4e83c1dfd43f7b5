/* Hand-written substitution through a table inside the block, with string
   loads and stores, XLAT and LOOP. Twin: hand_table.c. */
        .intel_syntax noprefix
        .text
        push ebp
        mov ebp, esp
        push esi
        push edi
        push ebx
        mov esi, [ebp+8]
        mov edi, esi
        mov ecx, [ebp+12]
        mov edx, [ebp+16]
        mov edx, [edx]
        call 1f
        .set i, 0
        .rept 256
        .byte ((i * 29 + 7) & 255)
        .set i, i + 1
        .endr
1:      pop ebx
        cld
        jecxz 3f
2:      lodsb
        xor al, dl
        xlat
        stosb
        movzx eax, al
        xor al, dl
        shr edx, 8
        shl eax, 24
        or edx, eax
        loop 2b
3:      mov eax, [ebp+16]
        mov [eax], edx
        pop ebx
        pop edi
        pop esi
        leave
        ret
