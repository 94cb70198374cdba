;; Finds which texts hold a needle. The texts lie one after another in memory from 0, each
;; followed by the separator byte 0xE0, which no needle holds. Sixteen positions are tried at
;; once: a position is a candidate when its byte is the needle's first and the byte
;; needleLength - 1 further on is its last; only candidates are compared in full. Texts are
;; counted by the separators passed, and after a hit the scan goes on at the next text.
(module
  (memory (export "memory") 1)

  ;; The first separator at or after $at; the texts always end with one.
  (func $separatorFrom (param $at i32) (param $end i32) (result i32)
    (local $mask i32)
    (block $oneByOne
      (loop $blocks
        (br_if $oneByOne (i32.gt_u (i32.add (local.get $at) (i32.const 16)) (local.get $end)))
        (local.set $mask (i8x16.bitmask (i8x16.eq (v128.load align=1 (local.get $at)) (i8x16.splat (i32.const 0xe0)))))
        (if (local.get $mask) (then (return (i32.add (local.get $at) (i32.ctz (local.get $mask))))))
        (local.set $at (i32.add (local.get $at) (i32.const 16)))
        (br $blocks)))
    (loop $bytes
      (if (i32.eq (i32.load8_u (local.get $at)) (i32.const 0xe0)) (then (return (local.get $at))))
      (local.set $at (i32.add (local.get $at) (i32.const 1)))
      (br $bytes))
    (unreachable))

  ;; Whether the $length bytes at $a equal those at $b; true when $length is 0 or less.
  (func $same (param $a i32) (param $b i32) (param $length i32) (result i32)
    (block $differ
      (loop $bytes
        (if (i32.le_s (local.get $length) (i32.const 0)) (then (return (i32.const 1))))
        (br_if $differ (i32.ne (i32.load8_u (local.get $a)) (i32.load8_u (local.get $b))))
        (local.set $a (i32.add (local.get $a) (i32.const 1)))
        (local.set $b (i32.add (local.get $b) (i32.const 1)))
        (local.set $length (i32.sub (local.get $length) (i32.const 1)))
        (br $bytes)))
    (i32.const 0))

  ;; Writes to $out, as 32-bit numbers in order, the index of each text in bytes [0, $length)
  ;; that holds the $needleLength (at least 1) bytes at $needle; returns how many it wrote.
  (func (export "find") (param $length i32) (param $needle i32) (param $needleLength i32) (param $out i32) (result i32)
    (local $at i32) (local $text i32) (local $count i32) (local $lastOffset i32)
    (local $first v128) (local $last v128) (local $separator v128) (local $block v128)
    (local $candidates i32) (local $separators i32) (local $bit i32)
    (local.set $lastOffset (i32.sub (local.get $needleLength) (i32.const 1)))
    (local.set $first (i8x16.splat (i32.load8_u (local.get $needle))))
    (local.set $last (i8x16.splat (i32.load8_u (i32.add (local.get $needle) (local.get $lastOffset)))))
    (local.set $separator (i8x16.splat (i32.const 0xe0)))
    (block $tail
      (loop $blocks
        (br_if $tail (i32.gt_u (i32.add (i32.add (local.get $at) (local.get $lastOffset)) (i32.const 16)) (local.get $length)))
        (local.set $block (v128.load align=1 (local.get $at)))
        (local.set $separators (i8x16.bitmask (i8x16.eq (local.get $block) (local.get $separator))))
        (local.set $candidates (i8x16.bitmask (v128.and
          (i8x16.eq (local.get $block) (local.get $first))
          (i8x16.eq (v128.load align=1 (i32.add (local.get $at) (local.get $lastOffset))) (local.get $last)))))
        (block $noHit
          (loop $tryCandidates
            (br_if $noHit (i32.eqz (local.get $candidates)))
            (local.set $bit (i32.ctz (local.get $candidates)))
            (if (call $same (i32.add (i32.add (local.get $at) (local.get $bit)) (i32.const 1))
                            (i32.add (local.get $needle) (i32.const 1))
                            (i32.sub (local.get $needleLength) (i32.const 2)))
              (then
                ;; The separators before the hit in this block end texts before the hit's.
                (local.set $text (i32.add (local.get $text)
                  (i32.popcnt (i32.and (local.get $separators) (i32.sub (i32.shl (i32.const 1) (local.get $bit)) (i32.const 1))))))
                (i32.store (i32.add (local.get $out) (i32.shl (local.get $count) (i32.const 2))) (local.get $text))
                (local.set $count (i32.add (local.get $count) (i32.const 1)))
                (local.set $at (i32.add (call $separatorFrom
                  (i32.add (i32.add (local.get $at) (local.get $bit)) (local.get $needleLength)) (local.get $length)) (i32.const 1)))
                (local.set $text (i32.add (local.get $text) (i32.const 1)))
                (br $blocks)))
            (local.set $candidates (i32.and (local.get $candidates) (i32.sub (local.get $candidates) (i32.const 1))))
            (br $tryCandidates)))
        (local.set $text (i32.add (local.get $text) (i32.popcnt (local.get $separators))))
        (local.set $at (i32.add (local.get $at) (i32.const 16)))
        (br $blocks)))
    ;; The last positions, too near the end for a whole block, one at a time.
    (block $done
      (loop $positions
        (br_if $done (i32.gt_u (i32.add (local.get $at) (local.get $needleLength)) (local.get $length)))
        (if (i32.eq (i32.load8_u (local.get $at)) (i32.const 0xe0))
          (then (local.set $text (i32.add (local.get $text) (i32.const 1))))
          (else
            (if (call $same (local.get $at) (local.get $needle) (local.get $needleLength))
              (then
                (i32.store (i32.add (local.get $out) (i32.shl (local.get $count) (i32.const 2))) (local.get $text))
                (local.set $count (i32.add (local.get $count) (i32.const 1)))
                ;; On to the separator, which the next round counts.
                (local.set $at (call $separatorFrom (local.get $at) (local.get $length)))
                (br $positions)))))
        (local.set $at (i32.add (local.get $at) (i32.const 1)))
        (br $positions)))
    (local.get $count))
)
