/* The driver's 16-bit image: a DOS MZ executable, vegadrv.exe.
 *
 *   file 0000h         MZ header, relocation table, padded to a paragraph
 *   file HEADER_BYTES  load module: the code segment, addresses from 0 (CS:0)
 *   then, at the first paragraph after the code, the data segment, addresses
 *                      from 0 (DS:0), up to the end of its variables
 *
 * The segments are as large as the link makes them: the data segment starts
 * at the paragraph after the last byte of code, and at its end it has the
 * driver's stack (STACK_BYTES, grows down from the segment's end), whose
 * lowest bytes are the file's last: the line printed at the DOS prompt.
 * The resident size that LoadEntry reports and the MZ header's minimum
 * allocation both come from these numbers.
 *
 * The code segment starts with the header the host reads (near jump to the
 * load entry, far pointer to the adapter description, the banner) and holds
 * the entry table at 40h. The data segment holds the adapter description at
 * offset 0, every constant and variable of the core, then the stack.
 *
 * Every segment reference in the load module is listed in the relocation
 * table: the code and the header put an (offset, segment) pair for each word
 * that holds the data segment's paragraph into .mz_relocs, next to the word.
 *
 * Anything the core must not have fails this link: undefined symbols (a
 * runtime's operator new, __cxa_*, __dso_handle), static constructors and
 * destructors, thread-local data, and any section not placed below
 * (the link runs with --orphan-handling=error).
 */

OUTPUT_FORMAT("elf32-i386")
OUTPUT_ARCH(i386)
ENTRY(vegadrv16_header)

/* What the driver's stack has below the end of the data segment. Under DOS
   a hardware interrupt during a call runs on this stack, so the deepest
   call the tests measure (tests/driver_stack_test.cpp, about 480 bytes)
   leaves at least 512 bytes free, and some 140 more: the random calls only
   sample the deepest paths, and a real DOS's handlers may push more than
   the emulated PC's. */
STACK_BYTES = 0x440;
/* The image's size budget: the link fails as soon as the code or the
   resident size passes it, so that the image grows only when its budget is
   raised on purpose. The build prints both figures beside the budget. */
vegadrv16_code_budget = 18816;
vegadrv16_resident_budget = 0x588;
/* The header's fixed part; the relocation table follows it. */
MZ_FIXED_BYTES = 0x20;

SECTIONS
{
  /* The MZ header. DOS reads it; the driver never sees it. */
  .mz_header 0 : AT(0)
  {
    SHORT(0x5A4D)                                       /* "MZ" */
    SHORT(vegadrv16_file_bytes % 512)                   /* bytes in the last page */
    SHORT((vegadrv16_file_bytes + 511) / 512)           /* pages */
    SHORT(vegadrv16_relocation_count)
    SHORT(HEADER_BYTES / 16)                            /* header paragraphs */
    SHORT(vegadrv16_extra_paragraphs)                   /* minimum beyond the load module */
    SHORT(0xFFFF)                                       /* maximum */
    SHORT(vegadrv16_data_paragraph)                     /* SS: the driver's own stack */
    SHORT(vegadrv16_stack_top)                          /* SP */
    SHORT(0)                                            /* checksum, unused */
    SHORT(0)                                            /* IP: the header's jump */
    SHORT(0)                                            /* CS */
    SHORT(MZ_FIXED_BYTES)                               /* relocation table */
    SHORT(0)                                            /* overlay */
    /* Not part of the load module, for tools that inspect a running driver:
       the data offset and size of its DriverState. */
    SHORT(vegadrv16_state)
    SHORT(vegadrv16_state_bytes)
  }
  ASSERT(SIZEOF(.mz_header) == MZ_FIXED_BYTES, "the MZ header's fixed part is not 20h bytes")

  .mz_relocations MZ_FIXED_BYTES : AT(MZ_FIXED_BYTES)
  {
    KEEP(*(.mz_relocs))
    vegadrv16_relocations_end = .;
    . = ALIGN(16);
  }
  vegadrv16_relocation_count = (vegadrv16_relocations_end - MZ_FIXED_BYTES) / 4;
  HEADER_BYTES = MZ_FIXED_BYTES + SIZEOF(.mz_relocations);

  .code 0 : AT(HEADER_BYTES)
  {
    KEEP(*(.header))
    ASSERT(. == 7, "the image header is not 7 bytes");
    KEEP(*(.header.banner))
    ASSERT(. <= 0x40, "the banner runs into the entry table");
    . = MAX(., 0x40);
    KEEP(*(.entry_table))
    ASSERT(. == 0x40 + 52 * 2, "the entry table is not 52 words");
    KEEP(*(.text.entry_glue))
    *(.text .text.*)
    vegadrv16_code_end = .;
  }
  vegadrv16_data_paragraph = ALIGN(vegadrv16_code_end, 16) / 16;

  /* The data segment has its own origin: its addresses are DS offsets. */
  .data 0 : AT(HEADER_BYTES + vegadrv16_data_paragraph * 16)
  {
    KEEP(*(.rodata._ZN7vegadrv18AdapterDescriptionE))
    ASSERT(_ZN7vegadrv18AdapterDescriptionE == 0, "the adapter description is not at data offset 0");
    *(.rodata .rodata.*)
    *(.data.rel.ro .data.rel.ro.*)
    *(.data .data.*)
    /* Variables without initial values are stored as zeros, so the image
       brings them zeroed and nothing has to clear them at run time. */
    *(.bss .bss.*)
    *(COMMON)
    /* LoadEntry's result, from the layout below. */
    . = ALIGN(2);
    vegadrv16_resident_paragraphs = .;
    SHORT(vegadrv16_resident)
    /* The line printed when DOS starts the image as a program, which then
       ends before any call: the lowest bytes of the stack, which a host's
       calls may overwrite. */
    vegadrv16_stack_bottom = .;
    KEEP(*(.prompt_text))
    vegadrv16_data_end = .;
  }
  vegadrv16_data_bytes = ALIGN(vegadrv16_stack_bottom + STACK_BYTES, 16);
  vegadrv16_stack_top = vegadrv16_data_bytes;
  /* A call's parameter words lie at the stack's top, where the glue copies
     them; the stack of the call grows down from below them. */
  vegadrv16_entry_words = vegadrv16_stack_top - vegadrv16_entry_words_bytes;
  ASSERT(vegadrv16_data_bytes < 0x10000, "the data and the driver's stack do not fit a segment")

  /* Code to data, plus the data and its stack, plus two paragraphs. */
  vegadrv16_resident = vegadrv16_data_paragraph + vegadrv16_data_bytes / 16 + 2;
  vegadrv16_file_bytes = HEADER_BYTES + vegadrv16_data_paragraph * 16 + vegadrv16_data_end;
  vegadrv16_module_paragraphs = (vegadrv16_file_bytes - HEADER_BYTES + 15) / 16;
  vegadrv16_extra_paragraphs = vegadrv16_resident - vegadrv16_module_paragraphs;
  ASSERT(vegadrv16_code_end <= vegadrv16_code_budget, "the code is larger than its budget (vegadrv16_code_budget)")
  ASSERT(vegadrv16_resident <= vegadrv16_resident_budget,
         "the resident size is larger than its budget (vegadrv16_resident_budget)")

  /* Static constructors and destructors would need start-up code that the
     image does not have. */
  .constructors 0 : AT(vegadrv16_file_bytes)
  {
    *(.init_array .init_array.*)
    *(.ctors .ctors.*)
    *(.fini_array .fini_array.*)
    *(.dtors .dtors.*)
    *(.preinit_array .preinit_array.*)
  }
  ASSERT(SIZEOF(.constructors) == 0, "the core has static constructors or destructors")

  .thread_local 0 : AT(vegadrv16_file_bytes)
  {
    *(.tdata .tdata.*)
    *(.tbss .tbss.*)
  }
  ASSERT(SIZEOF(.thread_local) == 0, "the core has thread-local data")

  /* Tables of a dynamic link; a static link of code that is not position-
     independent leaves them empty. */
  .dynamic_tables 0 : AT(vegadrv16_file_bytes)
  {
    *(.got .got.* .igot .igot.*)
    *(.plt .plt.* .iplt)
    *(.rel.* .rela.*)
  }
  ASSERT(SIZEOF(.dynamic_tables) == 0, "the core needs dynamic relocations")

  /DISCARD/ :
  {
    *(.comment)
    *(.note .note.*)
    *(.eh_frame .eh_frame_hdr)
    *(.group)
  }
}
