/* Hand-written scan, compare and backward copy with REP string instructions,
   then BSWAP, CMOVcc and SETcc on the state. Twin: hand_strings.c. */
        .intel_syntax noprefix
        .text
        push ebp
        mov ebp, esp
        push esi
        push edi
        push ebx
        mov edx, [ebp+16]
        mov ebx, [edx]
        mov edi, [ebp+8]
        mov ecx, [ebp+12]
        mov edx, ecx
        cld
        /* k: index of the first byte equal to the low state byte, else n */
        mov al, bl
        jecxz 1f
        repne scasb
        jne 1f
        dec edi
1:      sub edi, [ebp+8]
        push edi
        /* m: length of the equal prefix of the two halves */
        mov ecx, edx
        shr ecx, 1
        mov esi, [ebp+8]
        lea edi, [esi+ecx]
        xor eax, eax
        jecxz 3f
        mov eax, ecx
        repe cmpsb
        je 3f
        sub eax, ecx
        dec eax
3:      push eax
        /* copy the first half over the last, from the end backwards */
        mov ecx, edx
        shr ecx, 1
        jecxz 4f
        mov esi, [ebp+8]
        lea esi, [esi+ecx-1]
        mov edi, [ebp+8]
        lea edi, [edi+edx-1]
        std
        rep movsb
        cld
4:      bswap ebx
        imul eax, [ebp-16], 0x01000193
        xor ebx, eax
        xor ebx, [ebp-20]
        mov eax, ebx
        not eax
        test ebx, ebx
        cmovs ebx, eax
        xor eax, eax
        cmp edx, 100
        seta al
        add ebx, eax
        test edx, edx
        jz 5f
        mov esi, [ebp+8]
        movsx eax, byte ptr [esi]
        add ebx, eax
5:      mov edx, [ebp+16]
        mov [edx], ebx
        lea esp, [ebp-12]
        pop ebx
        pop edi
        pop esi
        leave
        ret
