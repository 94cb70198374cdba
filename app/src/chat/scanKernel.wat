;; Finds which texts hold a needle. The texts lie one after another in memory from 0, each
;; followed by the separator byte 0xE0, which no needle holds. Sixty-four positions are tried at
;; once: a position is a candidate when its byte is the needle's first and the byte
;; needleLength - 1 further on is its last; a candidate is then compared with the needle's first
;; sixteen bytes in one step, and only a longer needle's rest byte by byte. Texts are counted by
;; the separators passed. Once a text has a hit its other candidates are dropped without leaving
;; the block. The loop calls no function but for a needle over sixteen bytes: the engine keeps
;; the vectors in registers only across code without calls.
;; The caller leaves at least 64 readable bytes after the texts and after the needle.
(module
  (memory (export "memory") 1)

  ;; Whether the $length bytes at $a from the 16th on equal those at $b.
  (func $sameRest (param $a i32) (param $b i32) (param $length i32) (result i32)
    (local $at i32)
    (local.set $at (i32.const 16))
    (block $differ
      (loop $bytes
        (if (i32.ge_u (local.get $at) (local.get $length)) (then (return (i32.const 1))))
        (br_if $differ (i32.ne (i32.load8_u (i32.add (local.get $a) (local.get $at)))
                               (i32.load8_u (i32.add (local.get $b) (local.get $at)))))
        (local.set $at (i32.add (local.get $at) (i32.const 1)))
        (br $bytes)))
    (i32.const 0))

  ;; Sets, in the bit set of 32-bit words at $out (zero before), the bit of each text in bytes
  ;; [0, $length) that holds the $needleLength (at least 1) bytes at $needle: text t is bit t % 32
  ;; of word t / 32. Returns how many texts it marked.
  (func (export "find") (param $length i32) (param $needle i32) (param $needleLength i32) (param $out i32) (result i32)
    (local $at i32) (local $text i32) (local $count i32) (local $lastOffset i32) (local $bit i32)
    (local $position i32) (local $head i32) (local $long i32) (local $hitText i32) (local $word i32)
    ;; Whether the text at $at already has a hit, so that its candidates are dropped.
    (local $inHit i32)
    (local $first v128) (local $last v128) (local $separator v128) (local $needleHead v128)
    (local $b0 v128) (local $b1 v128) (local $b2 v128) (local $b3 v128)
    (local $c0 v128) (local $c1 v128) (local $c2 v128) (local $c3 v128)
    (local $separators i64) (local $candidates i64) (local $after i64)
    (local.set $lastOffset (i32.sub (local.get $needleLength) (i32.const 1)))
    (local.set $first (i8x16.splat (i32.load8_u (local.get $needle))))
    (local.set $last (i8x16.splat (i32.load8_u (i32.add (local.get $needle) (local.get $lastOffset)))))
    (local.set $separator (i8x16.splat (i32.const 0xe0)))
    (local.set $needleHead (v128.load align=1 (local.get $needle)))
    ;; The bits of a sixteen-byte comparison that must be set for a match.
    (local.set $long (i32.gt_u (local.get $needleLength) (i32.const 16)))
    (local.set $head (select (i32.const 0xffff)
      (i32.sub (i32.shl (i32.const 1) (local.get $needleLength)) (i32.const 1))
      (local.get $long)))
    (block $tail
      (loop $blocks
        (br_if $tail (i32.gt_u (i32.add (i32.add (local.get $at) (local.get $lastOffset)) (i32.const 64)) (local.get $length)))
        (local.set $b0 (v128.load align=1 (local.get $at)))
        (local.set $b1 (v128.load offset=16 align=1 (local.get $at)))
        (local.set $b2 (v128.load offset=32 align=1 (local.get $at)))
        (local.set $b3 (v128.load offset=48 align=1 (local.get $at)))
        (local.set $separators (i64.or
          (i64.or (i64.extend_i32_u (i8x16.bitmask (i8x16.eq (local.get $b0) (local.get $separator))))
                  (i64.shl (i64.extend_i32_u (i8x16.bitmask (i8x16.eq (local.get $b1) (local.get $separator)))) (i64.const 16)))
          (i64.or (i64.shl (i64.extend_i32_u (i8x16.bitmask (i8x16.eq (local.get $b2) (local.get $separator)))) (i64.const 32))
                  (i64.shl (i64.extend_i32_u (i8x16.bitmask (i8x16.eq (local.get $b3) (local.get $separator)))) (i64.const 48)))))
        (local.set $c0 (v128.and (i8x16.eq (local.get $b0) (local.get $first))
          (i8x16.eq (v128.load align=1 (i32.add (local.get $at) (local.get $lastOffset))) (local.get $last))))
        (local.set $c1 (v128.and (i8x16.eq (local.get $b1) (local.get $first))
          (i8x16.eq (v128.load offset=16 align=1 (i32.add (local.get $at) (local.get $lastOffset))) (local.get $last))))
        (local.set $c2 (v128.and (i8x16.eq (local.get $b2) (local.get $first))
          (i8x16.eq (v128.load offset=32 align=1 (i32.add (local.get $at) (local.get $lastOffset))) (local.get $last))))
        (local.set $c3 (v128.and (i8x16.eq (local.get $b3) (local.get $first))
          (i8x16.eq (v128.load offset=48 align=1 (i32.add (local.get $at) (local.get $lastOffset))) (local.get $last))))
        (local.set $candidates (i64.const 0))
        (if (v128.any_true (v128.or (v128.or (local.get $c0) (local.get $c1)) (v128.or (local.get $c2) (local.get $c3))))
          (then
            (local.set $candidates (i64.or
              (i64.or (i64.extend_i32_u (i8x16.bitmask (local.get $c0)))
                      (i64.shl (i64.extend_i32_u (i8x16.bitmask (local.get $c1))) (i64.const 16)))
              (i64.or (i64.shl (i64.extend_i32_u (i8x16.bitmask (local.get $c2))) (i64.const 32))
                      (i64.shl (i64.extend_i32_u (i8x16.bitmask (local.get $c3))) (i64.const 48)))))))
        ;; A text with a hit that began in an earlier block: its candidates end at its separator,
        ;; and the bits above the lowest of a mask m are -((m & -m) << 1).
        (if (local.get $inHit)
          (then
            (if (i64.eqz (local.get $separators))
              (then
                (local.set $at (i32.add (local.get $at) (i32.const 64)))
                (br $blocks)))
            (local.set $candidates (i64.and (local.get $candidates)
              (i64.sub (i64.const 0) (i64.shl (i64.and (local.get $separators) (i64.sub (i64.const 0) (local.get $separators))) (i64.const 1)))))
            (local.set $inHit (i32.const 0))))
        (block $noneLeft
          (loop $tryCandidates
            (br_if $noneLeft (i64.eqz (local.get $candidates)))
            (local.set $bit (i32.wrap_i64 (i64.ctz (local.get $candidates))))
            (local.set $position (i32.add (local.get $at) (local.get $bit)))
            (if (i32.and
                  (i32.eq (i32.and (i8x16.bitmask (i8x16.eq (v128.load align=1 (local.get $position)) (local.get $needleHead)))
                                   (local.get $head))
                          (local.get $head))
                  (i32.or (i32.eqz (local.get $long))
                          (call $sameRest (local.get $position) (local.get $needle) (local.get $needleLength))))
              (then
                ;; The separators before the hit in this block end texts before the hit's.
                (local.set $hitText (i32.add (local.get $text) (i32.wrap_i64 (i64.popcnt (i64.and (local.get $separators)
                  (i64.sub (i64.shl (i64.const 1) (i64.extend_i32_u (local.get $bit))) (i64.const 1)))))))
                (local.set $word (i32.add (local.get $out) (i32.shl (i32.shr_u (local.get $hitText) (i32.const 5)) (i32.const 2))))
                (i32.store (local.get $word) (i32.or (i32.load (local.get $word)) (i32.shl (i32.const 1) (local.get $hitText))))
                (local.set $count (i32.add (local.get $count) (i32.const 1)))
                ;; On past the hit's separator, or to the next block still in its text.
                (local.set $after (i64.and (local.get $separators)
                  (i64.shl (i64.const -1) (i64.extend_i32_u (local.get $bit)))))
                (if (i64.eqz (local.get $after))
                  (then
                    (local.set $inHit (i32.const 1))
                    (br $noneLeft)))
                (local.set $candidates (i64.and (local.get $candidates)
                  (i64.sub (i64.const 0) (i64.shl (i64.and (local.get $after) (i64.sub (i64.const 0) (local.get $after))) (i64.const 1))))))
              (else
                (local.set $candidates (i64.and (local.get $candidates) (i64.sub (local.get $candidates) (i64.const 1))))))
            (br $tryCandidates)))
        (local.set $text (i32.add (local.get $text) (i32.wrap_i64 (i64.popcnt (local.get $separators)))))
        (local.set $at (i32.add (local.get $at) (i32.const 64)))
        (br $blocks)))
    ;; The last positions, too near the end for a whole block, one at a time.
    (block $done
      (loop $positions
        (br_if $done (i32.gt_u (i32.add (local.get $at) (local.get $needleLength)) (local.get $length)))
        (if (i32.eq (i32.load8_u (local.get $at)) (i32.const 0xe0))
          (then
            (local.set $text (i32.add (local.get $text) (i32.const 1)))
            (local.set $inHit (i32.const 0)))
          (else
            (if (i32.and (i32.eqz (local.get $inHit))
                         (i32.and (i32.eq (i32.load8_u (local.get $at)) (i32.load8_u (local.get $needle)))
                                  (i32.eq (i32.load8_u (i32.add (local.get $at) (local.get $lastOffset)))
                                          (i32.load8_u (i32.add (local.get $needle) (local.get $lastOffset))))))
              (then
                (if (i32.and
                      (i32.eq (i32.and (i8x16.bitmask (i8x16.eq (v128.load align=1 (local.get $at)) (local.get $needleHead)))
                                       (local.get $head))
                              (local.get $head))
                      (i32.or (i32.eqz (local.get $long))
                              (call $sameRest (local.get $at) (local.get $needle) (local.get $needleLength))))
                  (then
                    (local.set $word (i32.add (local.get $out) (i32.shl (i32.shr_u (local.get $text) (i32.const 5)) (i32.const 2))))
                    (i32.store (local.get $word) (i32.or (i32.load (local.get $word)) (i32.shl (i32.const 1) (local.get $text))))
                    (local.set $count (i32.add (local.get $count) (i32.const 1)))
                    (local.set $inHit (i32.const 1))))))))
        (local.set $at (i32.add (local.get $at) (i32.const 1)))
        (br $positions)))
    (local.get $count))
)
