/* The driver's 16-bit image: a flat file of two segments.
 *
 *   file 0000h        code segment, CODE_BYTES, addresses from 0 (CS:0)
 *   file DATA_OFFSET  data segment, DATA_BYTES, addresses from 0 (DS:0),
 *                     at a paragraph of its own
 *
 * The three numbers come from the core's image layout, written into
 * vegadrv16_layout.ld by the build.
 *
 * The code segment starts with the header the host reads (near jump to the
 * load entry, far pointer to the adapter description, the banner) and holds
 * the entry table at 40h. The data segment holds the adapter description at
 * offset 0, every constant and variable of the core, and the driver's own
 * stack, which grows down from the end of the segment.
 *
 * The image holds one segment reference: the segment word of the description
 * pointer at code offset 5 (0360h, relative to the image's first paragraph).
 * A loader adds the load segment to it, as an MZ relocation table would list.
 * The glue finds the data segment without it, as CS + 360h.
 *
 * Anything the core must not have fails this link: undefined symbols (a
 * runtime's operator new, __cxa_*, __dso_handle), static constructors and
 * destructors, thread-local data, and any section not placed below
 * (the link runs with --orphan-handling=error).
 */

OUTPUT_FORMAT("elf32-i386")
OUTPUT_ARCH(i386)
ENTRY(vegadrv16_header)

INCLUDE vegadrv16_layout.ld
/* What the driver's stack must at least have below the end of the data. */
MIN_STACK_BYTES = 0x400;

SECTIONS
{
  .code 0 : AT(0)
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
  ASSERT(CODE_BYTES <= DATA_OFFSET, "the code segment overlaps the data segment")
  ASSERT(vegadrv16_code_end <= CODE_BYTES, "the code does not fit its segment")

  /* The data segment has its own origin: its addresses are DS offsets. */
  .data 0 : AT(DATA_OFFSET)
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
    . = ALIGN(2);
    vegadrv16_data_end = .;
    . = MAX(., DATA_BYTES);
  }
  vegadrv16_stack_top = DATA_BYTES;
  ASSERT(vegadrv16_data_end + MIN_STACK_BYTES <= DATA_BYTES,
         "the data and the driver's stack do not fit the data segment")

  /* Static constructors and destructors would need start-up code that the
     image does not have. */
  .constructors 0 : AT(DATA_OFFSET + DATA_BYTES)
  {
    *(.init_array .init_array.*)
    *(.ctors .ctors.*)
    *(.fini_array .fini_array.*)
    *(.dtors .dtors.*)
    *(.preinit_array .preinit_array.*)
  }
  ASSERT(SIZEOF(.constructors) == 0, "the core has static constructors or destructors")

  .thread_local 0 : AT(DATA_OFFSET + DATA_BYTES)
  {
    *(.tdata .tdata.*)
    *(.tbss .tbss.*)
  }
  ASSERT(SIZEOF(.thread_local) == 0, "the core has thread-local data")

  /* Tables of a dynamic link; a static link of code that is not position-
     independent leaves them empty. */
  .dynamic_tables 0 : AT(DATA_OFFSET + DATA_BYTES)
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
