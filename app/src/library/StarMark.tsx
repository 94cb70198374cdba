// The four-pointed star of the wordmark.
export function StarMark() {
  return (
    <svg class="kv-star" viewBox="0 0 100 100" aria-hidden="true">
      <path d="M 50 0 Q 50 50 100 50 Q 50 50 50 100 Q 50 50 0 50 Q 50 50 50 0 Z" fill="#D9A86C" />
    </svg>
  );
}
