/* Native twin of hand_strings.S. */
void hand_strings(unsigned char* buf, unsigned int n, unsigned int* state) {
  unsigned int s = *state;
  unsigned int half = n / 2, k = 0, m = 0, i;
  while (k < n && buf[k] != (s & 0xFF)) ++k;
  while (m < half && buf[m] == buf[half + m]) ++m;
  /* With n = 5, half is 2: bytes 0 and 1 are copied to 3 and 4, and byte 2 stays. */
  for (i = half; i-- > 0;) buf[n - half + i] = buf[i];
  s = ((s >> 24) | ((s >> 8) & 0xFF00) | ((s << 8) & 0xFF0000) | (s << 24)) ^ (k * 0x01000193u) ^ m;
  if ((int)s < 0) s = ~s;
  s += n > 100;
  /* Sign-extended, so 0x80 takes 128 off s; an empty buffer is not read. */
  if (n) s += (unsigned int)(int)(signed char)buf[0];
  *state = s;
}
