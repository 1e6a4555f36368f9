; vdhost.com: a DOS host for the driver image, and the sample of how a host
; loads and calls it. Runs on a real DOS (the tests use DOSBox).
;
; Load protocol, as any host does it:
;   1. Take a DOS block for the image: the load module (the file less its MZ
;      header) plus the header's minimum extra paragraphs (offset 0Ah).
;   2. EXEC function 4B03h ("load overlay") with the block's segment as both
;      load segment and relocation factor: DOS copies the module there and
;      fixes every relocated segment word. No program starts.
;   3. Far call block:0000 (the image's first bytes jump to the load entry)
;      with the far address of a 10-byte parameter block pushed (segment,
;      then offset); the call removes those 4 bytes. AX = resident
;      paragraphs; the block then holds the driver code at 0, the entry
;      table's far pointer at 2 (offset, then segment), the host signature
;      at 6 (set by the host beforehand), the colour count at 8.
;   4. Call entry k as a far procedure at the table's segment : the word at
;      table offset + 2k, with its parameters pushed in declaration order
;      (a far pointer as segment, then offset); it removes them itself and
;      returns its result in AX (DX:AX for a far pointer).
;   The driver asks the video BIOS for the adapter (INT 10h AX=6F00h, which
;   answers BX=5637h) and its mode (AX=6F05h, BL=65h). This host answers
;   both itself and sets the nearest mode of the PC it runs on, mode 37h of
;   an ET4000 (1024 x 768, four planes, 128 bytes a row at A000h); all else
;   goes on to the BIOS.
;
; What it replays: CALLS.BIN, written from a script by vegadrv_dos_calls
; (tests/dos/call_file.hpp describes both files). It writes RESULTS.BIN (per
; call: the result, the values handed back, the host registers that the
; call did not keep, the port and window counts), VIDEO.BIN (at each dump
; record, both banks' four planes, read through the read-map register) and
; STATUS.TXT (one line: "ok N calls" or what went wrong). What the driver
; prints through DOS goes to standard output.
;
; With "vdhost /t" every driver call runs under the trap flag and the INT 1
; handler below emulates the driver's bank register (sequencer index F6h)
; on a shadow, putting the write and read banks into the ET4000's segment
; select (port 3CDh), and counts every port and window access.
;
; Build: nasm -f bin -o vdhost.com vdhost.asm

        cpu     386
        org     100h

STACK_BYTES     equ 2048
IN_BYTES        equ 4096
OUT_BYTES       equ 4096
MAX_WORDS       equ 10
MAX_OUTS        equ 4
READBACK_BYTES  equ 4000h
DATA_PARAGRAPHS equ 1000h
SPARE_PARAS     equ 100h

REC_END         equ 0
REC_LOAD        equ 1
REC_CALL        equ 2
REC_ADAPTER     equ 3
REC_DUMP        equ 4

ARG_WORD        equ 0
ARG_DATA        equ 1
ARG_OUT         equ 2

FLAG_READBACK   equ 1

; Values the host's registers hold across every call, checked afterwards.
SENT_EBX        equ 0B0B1B2B3h
SENT_ECX        equ 0C0C1C2C3h
SENT_ESI        equ 05152535Ah
SENT_EDI        equ 0D1D2D3D4h
SENT_EBP        equ 0BEB0BEB1h
SENT_FS         equ 0F5F5h
SENT_GS         equ 06565h

start:
        mov     sp, stack_top
        cld
        mov     di, bss_start
        mov     cx, bss_end - bss_start
        xor     al, al
        rep stosb
        ; Keep only this program's memory, so that DOS has the rest.
        mov     bx, PROGRAM_PARAS
        mov     ah, 4Ah
        int     21h
        jc      fail_memory

        ; "/t" on the command line: trace the driver's calls.
        mov     si, 81h
.args:  lodsb
        cmp     al, 0Dh
        je      .args_done
        cmp     al, '/'
        jne     .args
        lodsb
        or      al, 20h
        cmp     al, 't'
        jne     .args
        mov     byte [trace_on], 1
        jmp     .args
.args_done:

        mov     dx, status_name
        call    create_file
        mov     [status_handle], ax

        ; Hook INT 10h (the adapter's two functions) and INT 1 (the trace).
        mov     ax, 3510h
        int     21h
        mov     [old_int10], bx
        mov     [old_int10 + 2], es
        mov     ax, 3501h
        int     21h
        mov     [old_int1], bx
        mov     [old_int1 + 2], es
        push    ds
        pop     es
        mov     ax, 2510h
        mov     dx, int10_hook
        int     21h
        mov     ax, 2501h
        mov     dx, int1_trace
        int     21h

        call    load_image

        ; The memory for the data handed to the driver.
        mov     bx, DATA_PARAGRAPHS
        mov     ah, 48h
        int     21h
        jc      fail_memory
        mov     [data_seg], ax

        mov     dx, calls_name
        mov     ax, 3D00h
        int     21h
        jc      fail_calls
        mov     [in_handle], ax
        mov     dx, results_name
        call    create_file
        mov     [out_handle], ax
        mov     dx, video_name
        call    create_file
        mov     [video_handle], ax

        ; The call file starts with its magic.
        mov     si, magic
        mov     cx, magic_len
.magic: call    get_byte
        cmp     al, [si]
        jne     fail_format
        inc     si
        loop    .magic

record_loop:
        call    get_byte
        cmp     al, REC_END
        je      done
        cmp     al, REC_LOAD
        je      do_load
        cmp     al, REC_CALL
        je      do_call
        cmp     al, REC_ADAPTER
        je      do_adapter
        cmp     al, REC_DUMP
        je      do_dump
        jmp     fail_format

do_adapter:
        call    get_byte
        mov     [adapter_present], al
        jmp     record_loop

do_dump:
        call    dump_video
        jmp     record_loop

; LoadEntry: the parameter block's out fields start as FFFFh.
do_load:
        call    get_word
        mov     di, load_block
        mov     cx, 5
        push    ax
        mov     ax, 0FFFFh
        push    ds
        pop     es
        rep stosw
        pop     ax
        mov     [load_block + 6], ax
        mov     word [words], ds
        mov     word [words + 2], load_block
        mov     word [word_count], 2
        mov     word [target], 0
        mov     ax, [image_seg]
        mov     [target + 2], ax
        call    invoke
        mov     ax, [load_block + 2]
        mov     [table], ax
        mov     ax, [load_block + 4]
        mov     [table + 2], ax
        mov     al, REC_LOAD
        call    put_byte
        mov     ax, [result_ax]
        call    put_word
        mov     si, load_block
        mov     cx, 10
        call    put_bytes
        call    put_call_checks
        inc     word [calls_made]
        jmp     record_loop

; A call: slot, parameter count, flags, then each parameter.
do_call:
        cmp     word [table + 2], 0
        je      fail_not_loaded
        call    get_byte
        xor     ah, ah
        shl     ax, 1
        les     bx, [table]
        add     bx, ax
        mov     ax, [es:bx]
        mov     [target], ax
        mov     ax, [table + 2]
        mov     [target + 2], ax
        call    get_byte
        mov     [param_count], al
        call    get_byte
        mov     [call_flags], al
        mov     word [word_count], 0
        mov     word [out_count], 0
        mov     word [data_next], 0
.param: cmp     byte [param_count], 0
        je      .call
        dec     byte [param_count]
        call    get_byte
        cmp     al, ARG_WORD
        je      .word
        cmp     al, ARG_DATA
        je      .data
        cmp     al, ARG_OUT
        je      .out
        jmp     fail_format
.word:  call    get_word
        call    push_word
        jmp     .param
.data:  call    get_word
        mov     cx, ax
        mov     di, [data_next]
        mov     es, [data_seg]
        call    get_bytes
        call    place_pointer
        jmp     .param
.out:   call    get_word
        mov     cx, ax
        mov     di, [data_next]
        mov     bx, [out_count]
        cmp     bx, MAX_OUTS
        jae     fail_format
        shl     bx, 2
        mov     [outs + bx], di
        mov     [outs + bx + 2], cx
        inc     word [out_count]
        mov     es, [data_seg]
        mov     al, 0FFh
        rep stosb
        call    place_pointer
        jmp     .param
.call:  call    invoke
        mov     al, REC_CALL
        call    put_byte
        mov     ax, [result_ax]
        call    put_word
        mov     ax, [result_dx]
        call    put_word
        ; The values handed back, in parameter order.
        xor     bx, bx
.outv:  cmp     bx, [out_count]
        je      .outs_done
        push    bx
        shl     bx, 2
        mov     si, [outs + bx]
        mov     cx, [outs + bx + 2]
        push    ds
        mov     ds, [data_seg]
        call    put_bytes
        pop     ds
        pop     bx
        inc     bx
        jmp     .outv
.outs_done:
        test    byte [call_flags], FLAG_READBACK
        jz      .checks
        call    put_readback
.checks:
        call    put_call_checks
        inc     word [calls_made]
        jmp     record_loop

; The data parameter ends at DI (ES = data_seg): pushes its far address and
; moves the next one to the next even offset. An empty one still takes a
; byte, as the emulated host gives it.
place_pointer:
        mov     ax, [data_next]
        cmp     di, ax
        jne     .sized
        inc     di
.sized: inc     di
        and     di, 0FFFEh
        mov     [data_next], di
        push    ax
        mov     ax, [data_seg]
        call    push_word
        pop     ax
        jmp     push_word

push_word:
        mov     bx, [word_count]
        cmp     bx, MAX_WORDS
        jae     fail_format
        shl     bx, 1
        mov     [words + bx], ax
        inc     word [word_count]
        ret

; The row image of a readback: the far pointer at the last out value's
; start, then 16 KB from it (a 0 byte instead when the driver left the
; pointer unwritten).
put_readback:
        mov     bx, [out_count]
        dec     bx
        shl     bx, 2
        mov     si, [outs + bx]
        mov     es, [data_seg]
        les     si, [es:si]
        mov     ax, es
        and     ax, si
        cmp     ax, 0FFFFh
        jne     .valid
        xor     al, al
        jmp     put_byte
.valid: mov     al, 1
        call    put_byte
        push    ds
        push    es
        pop     ds
        mov     cx, READBACK_BYTES
        call    put_bytes
        pop     ds
        ret

; After every call: the registers it did not keep, then the bus counts.
put_call_checks:
        mov     ax, [faults]
        call    put_word
        mov     si, counters
        mov     cx, COUNTER_BYTES
        call    put_bytes
        ; The counts are per call.
        mov     di, counters
        mov     cx, COUNTER_BYTES / 2
        xor     ax, ax
        push    ds
        pop     es
        rep stosw
        ret

; --------------------------------------------------------------------------
; Calls the driver at [target] with [word_count] words from [words], pushed
; in order. Sets result_ax, result_dx and faults (bit set per host register
; that came back changed: 0 EBX, 1 ECX, 2 ESI, 3 EDI, 4 EBP, 5 DS, 6 ES,
; 7 FS, 8 GS, 9 the direction flag, 10 SP).
invoke:
        mov     [host_sp], sp
        mov     cx, [word_count]
        mov     si, words
.push:  jcxz    .pushed
        lodsw
        push    ax
        dec     cx
        jmp     .push
.pushed:
        push    ds
        pop     es
        mov     ax, SENT_FS
        mov     fs, ax
        mov     ax, SENT_GS
        mov     gs, ax
        mov     ebx, SENT_EBX
        mov     ecx, SENT_ECX
        mov     esi, SENT_ESI
        mov     edi, SENT_EDI
        mov     ebp, SENT_EBP
        cld
        cmp     byte [trace_on], 0
        je      .plain
        ; Traced: "call" by IRET into the driver with the trap flag set;
        ; the first trap back in this program clears it.
        push    cs
        push    word .back
        pushf
        pop     ax
        or      ah, 1
        push    ax
        push    word [target + 2]
        push    word [target]
        iret
.plain: call    far [target]
.back:  mov     [cs:sp_after], sp
        pushf
        mov     [cs:result_ax], ax
        mov     [cs:result_dx], dx
        xor     ax, ax
        cmp     ebx, SENT_EBX
        je      .1
        or      al, 1
.1:     cmp     ecx, SENT_ECX
        je      .2
        or      al, 2
.2:     cmp     esi, SENT_ESI
        je      .3
        or      al, 4
.3:     cmp     edi, SENT_EDI
        je      .4
        or      al, 8
.4:     cmp     ebp, SENT_EBP
        je      .5
        or      al, 10h
.5:     mov     dx, ds
        mov     bx, cs
        cmp     dx, bx
        je      .6
        or      al, 20h
.6:     mov     dx, es
        cmp     dx, bx
        je      .7
        or      al, 40h
.7:     mov     dx, fs
        cmp     dx, SENT_FS
        je      .8
        or      al, 80h
.8:     mov     dx, gs
        cmp     dx, SENT_GS
        je      .9
        or      ah, 1
.9:     pop     dx
        test    dx, 400h
        jz      .10
        or      ah, 2
.10:    mov     dx, [cs:sp_after]
        cmp     dx, [cs:host_sp]
        je      .11
        or      ah, 4
.11:    mov     ds, bx
        mov     es, bx
        mov     sp, [host_sp]
        cld
        mov     [faults], ax
        ret

; --------------------------------------------------------------------------
; INT 10h: the adapter's inquiry and mode set; everything else to the BIOS.
int10_hook:
        cmp     ax, 6F00h
        je      .inquiry
        cmp     ax, 6F05h
        je      .set_mode
        jmp     far [cs:old_int10]
.inquiry:
        cmp     byte [cs:adapter_present], 0
        je      .done
        mov     bx, 5637h
.done:  iret
.set_mode:
        cmp     byte [cs:adapter_present], 0
        je      .done
        cmp     bl, 65h
        jne     .done
        push    ax
        push    dx
        ; Bit 7: keep video memory, as the emulated adapter's BIOS does (a
        ; plain mode set here clears it).
        mov     ax, 00B7h
        pushf
        call    far [cs:old_int10]
        ; The mode set resets the banks and locks the extended registers.
        and     byte [cs:bank_shadow], 0F0h
        mov     byte [cs:unlocked], 0
        mov     dx, 3CDh
        xor     al, al
        out     dx, al
        pop     dx
        pop     ax
        iret

; --------------------------------------------------------------------------
; INT 1, one instruction of the driver at a time: looks at the instruction
; about to run. A trap outside the driver's block ends the trace. The IRET
; that enters a call lets the entry's first instruction run before the
; first trap: a stub's MOV AX, slot. Nothing is skipped or run here: DOSBox
; drops a bank-register write by itself, and an IN from that register gets
; the shadow's value at the next trap, right after the IN ran.
int1_trace:
        push    bp
        mov     bp, sp
        push    si
        push    ds
        push    bx
        ; An IN from the emulated register came just before: its value.
        cmp     byte [cs:in_pending], 0
        je      .where
        mov     byte [cs:in_pending], 0
        mov     al, [cs:in_value]
.where: mov     si, [bp + 4]
        sub     si, [cs:image_seg]
        cmp     si, [cs:image_paras]
        jae     .untrace
        lds     si, [bp + 2]
        mov     bl, [si]
        cmp     bl, 0EEh
        je      .out
        cmp     bl, 0ECh
        je      .in
        cmp     bl, 64h
        je      .fs
        ; Any other port instruction is one the trace does not follow.
        cmp     bl, 0E4h
        jb      .done
        cmp     bl, 0EFh
        ja      .done
        cmp     bl, 0E8h
        jb      .unknown
        cmp     bl, 0ECh
        jb      .done
.unknown:
        add     dword [cs:cnt_unknown], 1
.done:  pop     bx
        pop     ds
        pop     si
        pop     bp
        iret
.untrace:
        and     word [bp + 6], 0FEFFh
        jmp     .done

; A window access: FS holds A000h only for those.
.fs:    mov     bl, [si + 1]
        cmp     bl, 8Ah
        je      .wread
        cmp     bl, 88h
        jne     .unknown
        add     dword [cs:cnt_wwrite], 1
        jmp     .done
.wread: add     dword [cs:cnt_wread], 1
        jmp     .done

.out:   call    count_port
        cmp     dx, 3C4h
        jne     .out_data
        mov     [cs:seq_index], al
        jmp     .done
.out_data:
        cmp     dx, 3C5h
        jne     .done
        cmp     byte [cs:seq_index], 06h
        jne     .out_bank
        mov     byte [cs:unlocked], 0
        cmp     al, 0EAh
        jne     .done
        mov     byte [cs:unlocked], 1
        jmp     .done
.out_bank:
        ; The bank register: DOSBox drops the write itself; the shadow takes
        ; it and the banks go to the ET4000's segment select.
        cmp     byte [cs:seq_index], 0F6h
        jne     .done
        cmp     byte [cs:unlocked], 0
        je      .done
        add     dword [cs:cnt_bank], 1
        mov     [cs:bank_shadow], al
        call    select_segments
        jmp     .done

.in:    call    count_port
        cmp     dx, 3C5h
        jne     .done
        cmp     byte [cs:seq_index], 0F6h
        jne     .done
        mov     bl, 0
        cmp     byte [cs:unlocked], 0
        je      .in_set
        mov     bl, [cs:bank_shadow]
.in_set:
        mov     [cs:in_value], bl
        mov     byte [cs:in_pending], 1
        jmp     .done

; Counts a port access at DX: in total and per port of the two registers.
count_port:
        add     dword [cs:cnt_ports], 1
        mov     bx, dx
        sub     bx, 3C4h
        cmp     bx, 1
        jbe     .ok
        sub     bx, 0Ah - 2
        cmp     bx, 2
        jb      .none
        cmp     bx, 3
        ja      .none
.ok:    shl     bx, 2
        add     dword [cs:cnt_port_regs + bx], 1
.none:  ret

; The write bank into bits 0-3 of port 3CDh, the read bank into bits 4-7;
; only the low bit of each of the register's bank fields counts.
select_segments:
        push    ax
        push    dx
        mov     bl, [cs:bank_shadow]
        mov     al, bl
        and     al, 1
        shr     bl, 2
        and     bl, 1
        shl     bl, 4
        or      al, bl
        mov     dx, 3CDh
        out     dx, al
        pop     dx
        pop     ax
        ret

; --------------------------------------------------------------------------
; Writes to VIDEO.BIN a byte, 1 when the display is in the adapter's mode,
; and then both banks' four planes, bank 0 plane 0 first; 0 alone in any
; other mode (a text mode maps the planes away). Puts back the registers it
; used.
dump_video:
        mov     ah, 0Fh
        int     10h
        and     al, 7Fh
        cmp     al, 37h
        sete    al
        mov     [in_graphics], al
        mov     bx, [video_handle]
        mov     cx, 1
        mov     dx, in_graphics
        mov     ah, 40h
        int     21h
        jc      fail_write
        cmp     byte [in_graphics], 0
        jne     .planes
        ret
.planes:
        mov     dx, 3CEh
        in      al, dx
        mov     [gc_index], al
        mov     al, 4
        out     dx, al
        inc     dx
        in      al, dx
        mov     [gc_read_map], al
        mov     dx, 3CDh
        in      al, dx
        mov     [segment_select], al
        xor     bx, bx
.bank:  mov     al, bl
        shl     al, 4
        or      al, bl
        mov     dx, 3CDh
        out     dx, al
        xor     bh, bh
.plane: mov     dx, 3CEh
        mov     al, 4
        out     dx, al
        inc     dx
        mov     al, bh
        out     dx, al
        push    bx
        xor     dx, dx
        call    write_video_half
        mov     dx, 8000h
        call    write_video_half
        pop     bx
        inc     bh
        cmp     bh, 4
        jb      .plane
        inc     bl
        cmp     bl, 2
        jb      .bank
        mov     dx, 3CDh
        mov     al, [segment_select]
        out     dx, al
        mov     dx, 3CEh
        mov     al, 4
        out     dx, al
        inc     dx
        mov     al, [gc_read_map]
        out     dx, al
        dec     dx
        mov     al, [gc_index]
        out     dx, al
        ret

; 32 KB of the window from A000:DX to VIDEO.BIN.
write_video_half:
        mov     bx, [video_handle]
        mov     cx, 8000h
        push    ds
        mov     ax, 0A000h
        mov     ds, ax
        mov     ah, 40h
        int     21h
        pop     ds
        jc      fail_write
        cmp     ax, 8000h
        jne     fail_write
        ret

; --------------------------------------------------------------------------
; Loads VEGADRV.EXE as described at the top.
load_image:
        mov     dx, image_name
        mov     ax, 3D00h
        int     21h
        jc      fail_image
        mov     bx, ax
        mov     dx, mz_header
        mov     cx, 1Ch
        mov     ah, 3Fh
        int     21h
        jc      fail_image
        cmp     ax, 1Ch
        jne     fail_image
        mov     ah, 3Eh
        int     21h
        cmp     word [mz_header], 5A4Dh
        jne     fail_image
        ; Module bytes = (pages - 1) * 512 + last page bytes - header bytes.
        mov     ax, [mz_header + 4]
        dec     ax
        mov     dx, 512
        mul     dx
        mov     cx, [mz_header + 2]
        or      cx, cx
        jnz     .last
        mov     cx, 512
.last:  add     ax, cx
        adc     dx, 0
        mov     cx, [mz_header + 8]
        shl     cx, 4
        sub     ax, cx
        sbb     dx, 0
        add     ax, 15
        adc     dx, 0
        mov     cx, 16
        div     cx
        add     ax, [mz_header + 0Ah]
        ; A generous block, as the emulated host takes: spare paragraphs too.
        add     ax, SPARE_PARAS
        mov     bx, ax
        mov     [image_paras], ax
        mov     ah, 48h
        int     21h
        jc      fail_memory
        mov     [image_seg], ax
        mov     [overlay_block], ax
        mov     [overlay_block + 2], ax
        push    ds
        pop     es
        mov     bx, overlay_block
        mov     dx, image_name
        mov     ax, 4B03h
        int     21h
        jc      fail_image
        ret

; --------------------------------------------------------------------------
; The call file, read through a buffer.
get_byte:
        push    si
        mov     si, [in_pos]
        cmp     si, [in_len]
        jb      .have
        push    ax
        push    bx
        push    cx
        push    dx
        mov     bx, [in_handle]
        mov     cx, IN_BYTES
        mov     dx, in_buf
        mov     ah, 3Fh
        int     21h
        jc      fail_read
        or      ax, ax
        jz      fail_format
        mov     [in_len], ax
        pop     dx
        pop     cx
        pop     bx
        pop     ax
        xor     si, si
.have:  mov     al, [in_buf + si]
        inc     si
        mov     [in_pos], si
        pop     si
        ret

get_word:
        call    get_byte
        mov     ah, al
        call    get_byte
        xchg    al, ah
        ret

; CX bytes of the call file to ES:DI; DI ends past them.
get_bytes:
        jcxz    .done
.next:  call    get_byte
        stosb
        loop    .next
.done:  ret

; RESULTS.BIN, written through a buffer.
put_byte:
        push    bx
        mov     bx, [out_len]
        cmp     bx, OUT_BYTES
        jb      .room
        call    flush_results
        xor     bx, bx
.room:  mov     [out_buf + bx], al
        inc     bx
        mov     [out_len], bx
        pop     bx
        ret

put_word:
        call    put_byte
        mov     al, ah
        jmp     put_byte

; CX bytes from DS:SI.
put_bytes:
        jcxz    .done
.next:  lodsb
        push    ds
        push    cs
        pop     ds
        call    put_byte
        pop     ds
        loop    .next
.done:  ret

flush_results:
        push    ax
        push    bx
        push    cx
        push    dx
        mov     cx, [cs:out_len]
        mov     bx, [cs:out_handle]
        mov     dx, out_buf
        push    ds
        push    cs
        pop     ds
        mov     ah, 40h
        int     21h
        pop     ds
        jc      fail_write
        cmp     ax, cx
        jne     fail_write
        mov     word [cs:out_len], 0
        pop     dx
        pop     cx
        pop     bx
        pop     ax
        ret

; DX = file name; AX = handle.
create_file:
        xor     cx, cx
        mov     ah, 3Ch
        int     21h
        jc      fail_create
        ret

; --------------------------------------------------------------------------
done:
        call    flush_results
        mov     bx, [out_handle]
        mov     ah, 3Eh
        int     21h
        mov     bx, [video_handle]
        mov     ah, 3Eh
        int     21h
        ; "ok N calls"
        mov     di, line_buf
        mov     si, ok_text
        call    copy_text
        mov     ax, [calls_made]
        call    decimal
        mov     si, calls_text
        call    copy_text
        mov     byte [exit_code], 0
        jmp     status_line

fail_memory:    mov     dx, msg_memory
                jmp     fail
fail_calls:     mov     dx, msg_calls
                jmp     fail
fail_image:     mov     dx, msg_image
                jmp     fail
fail_format:    mov     dx, msg_format
                jmp     fail
fail_read:      mov     dx, msg_read
                jmp     fail
fail_write:     mov     dx, msg_write
                jmp     fail
fail_create:    mov     dx, msg_create
                jmp     fail
fail_not_loaded:
                mov     dx, msg_not_loaded
; "error: WHAT after N calls"
fail:
        push    cs
        pop     ds
        push    cs
        pop     es
        mov     sp, stack_top
        cld
        mov     di, line_buf
        mov     si, dx
        call    copy_text
        mov     si, after_text
        call    copy_text
        mov     ax, [calls_made]
        call    decimal
        mov     si, calls_text
        call    copy_text
        mov     byte [exit_code], 1

; The line at line_buf up to DI, ended by CR LF.
status_line:
        mov     word [di], 0A0Dh
        add     di, 2
        mov     cx, di
        mov     dx, line_buf
        sub     cx, dx
        mov     al, [exit_code]

; DX:CX = the status line, AL = exit code.
finish:
        push    ax
        push    dx
        push    cx
        mov     bx, [status_handle]
        or      bx, bx
        jz      .screen
        mov     ah, 40h
        int     21h
        mov     ah, 3Eh
        int     21h
.screen:
        pop     cx
        pop     dx
        mov     bx, 2
        mov     ah, 40h
        int     21h
        ; Put the vectors back before DOS frees this program.
        lds     dx, [cs:old_int10]
        mov     ax, ds
        or      ax, dx
        jz      .int1
        mov     ax, 2510h
        int     21h
.int1:  lds     dx, [cs:old_int1]
        mov     ax, ds
        or      ax, dx
        jz      .exit
        mov     ax, 2501h
        int     21h
.exit:  pop     ax
        mov     ah, 4Ch
        int     21h

; The NUL-ended text at SI to DI; DI ends past it.
copy_text:
        lodsb
        or      al, al
        jz      .done
        stosb
        jmp     copy_text
.done:  ret

; AX in decimal at DI; DI ends past it.
decimal:
        mov     bx, 10
        xor     cx, cx
.div:   xor     dx, dx
        div     bx
        push    dx
        inc     cx
        or      ax, ax
        jnz     .div
.put:   pop     ax
        add     al, '0'
        stosb
        loop    .put
        ret

; --------------------------------------------------------------------------
magic           db "VGCALLS1"
magic_len       equ $ - magic
image_name      db "VEGADRV.EXE", 0
calls_name      db "CALLS.BIN", 0
results_name    db "RESULTS.BIN", 0
video_name      db "VIDEO.BIN", 0
status_name     db "STATUS.TXT", 0
msg_memory      db "error: DOS has not enough memory", 0
msg_calls       db "error: cannot open CALLS.BIN", 0
msg_image       db "error: cannot load VEGADRV.EXE", 0
msg_format      db "error: CALLS.BIN is not a call file or ends early", 0
msg_read        db "error: cannot read CALLS.BIN", 0
msg_write       db "error: cannot write the results (disk full?)", 0
msg_create      db "error: cannot create an output file", 0
msg_not_loaded  db "error: a call before LoadEntry", 0
ok_text         db "ok ", 0
after_text      db " after ", 0
calls_text      db " calls", 0
exit_code       db 0

trace_on        db 0
adapter_present db 1
seq_index       db 0
bank_shadow     db 0
unlocked        db 0
in_pending      db 0
in_value        db 0

        align   4
; Per call, in the order RESULTS.BIN holds them.
counters:
cnt_ports       dd 0
cnt_port_regs   dd 0, 0, 0, 0   ; 3C4h, 3C5h, 3CEh, 3CFh
cnt_bank        dd 0
cnt_wread       dd 0
cnt_wwrite      dd 0
cnt_unknown     dd 0
COUNTER_BYTES   equ $ - counters

status_handle   dw 0
old_int10       dd 0
old_int1        dd 0

; Not in the file: cleared at the start.
        align   4
bss_start:
        absolute bss_start
image_seg       resw 1
image_paras     resw 1
data_seg        resw 1
in_handle       resw 1
out_handle      resw 1
video_handle    resw 1
in_pos          resw 1
in_len          resw 1
out_len         resw 1
overlay_block   resw 2
mz_header       resb 1Ch
load_block      resb 10
table           resw 2
target          resw 2
words           resw MAX_WORDS
word_count      resw 1
outs            resw 2 * MAX_OUTS
out_count       resw 1
data_next       resw 1
param_count     resb 1
call_flags      resb 1
result_ax       resw 1
result_dx       resw 1
faults          resw 1
host_sp         resw 1
sp_after        resw 1
calls_made      resw 1
gc_index        resb 1
gc_read_map     resb 1
segment_select  resb 1
in_graphics     resb 1
line_buf        resb 80
        alignb  2
bss_end:
in_buf          resb IN_BYTES
out_buf         resb OUT_BYTES
                resb STACK_BYTES
stack_top:
program_end:
PROGRAM_PARAS   equ (program_end - start + 100h + 15) / 16
