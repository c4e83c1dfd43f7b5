/* A CRC-32 chained over the stream: every call builds the 256-entry table on
   the stack, then replaces each byte by itself XOR the low byte of the CRC so
   far; the state word carries the CRC. */
void crc_table(unsigned char* buf, unsigned int n, unsigned int* state) {
  unsigned int table[256];
  unsigned int crc = *state;
  unsigned int i, k;
  for (i = 0; i < 256; ++i) {
    unsigned int c = i;
    for (k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  for (i = 0; i < n; ++i) {
    unsigned char b = buf[i];
    buf[i] = (unsigned char)(b ^ crc);
    crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
  }
  *state = crc;
}
