import { memo } from 'preact/compat';
import { useLayoutEffect, useMemo, useRef, useState } from 'preact/hooks';
import type { Locale, MediaResolver, Message } from '../records';
import { isOwnMessage } from '../records';
import { longDate } from './dates';
import { buildDayBlocks, type DayBlock } from './dayBlocks';
import { MessageBubble } from './MessageBubble';
import { soon } from './soon';

interface Props {
  messages: Message[];
  media: MediaResolver;
  meSender: string;
  locale: Locale;
  onOpenImage: (url: string) => void;
  /** Called once every message of the list is in the document. */
  onRendered?: () => void;
}

/** Messages drawn with the first paint: enough to fill a tall window several times over. */
const FIRST_PAINT_MESSAGES = 150;
/** Work allowed per later task, so that input and painting are never held up for long. */
const CHUNK_BUDGET_MS = 24;
const MIN_CHUNK_MESSAGES = 50;

function blocksFor(blocks: readonly DayBlock[], from: number, messageTarget: number): number {
  let end = from;
  let count = 0;
  while (end < blocks.length && count < messageTarget) count += blocks[end++].messages.length;
  return end;
}

/**
 * Every day separator and message of the conversation in one column. The first blocks are drawn
 * at once; the rest follow in short tasks sized to the measured drawing speed, so a long
 * conversation paints quickly and stays responsive while it fills in.
 */
export const MessageList = memo(function MessageList(props: Props) {
  const { messages, media, meSender, locale, onOpenImage, onRendered } = props;
  const blocks = useMemo(() => buildDayBlocks(messages), [messages]);
  const [progress, setProgress] = useState(() => ({ blocks, shown: blocksFor(blocks, 0, FIRST_PAINT_MESSAGES) }));
  const shown = progress.blocks === blocks ? progress.shown : blocksFor(blocks, 0, FIRST_PAINT_MESSAGES);
  const chunk = useRef({ started: 0, messages: 0, msPerMessage: 0.05 });

  useLayoutEffect(() => {
    if (progress.blocks !== blocks) {
      setProgress({ blocks, shown });
      return;
    }
    const last = chunk.current;
    if (last.started > 0 && last.messages > 0) {
      last.msPerMessage = Math.max((performance.now() - last.started) / last.messages, 0.001);
      last.started = 0;
    }
    if (shown >= blocks.length) {
      onRendered?.();
      return;
    }
    return soon(() => {
      const target = Math.max(MIN_CHUNK_MESSAGES, Math.floor(CHUNK_BUDGET_MS / chunk.current.msPerMessage));
      const end = blocksFor(blocks, shown, target);
      let added = 0;
      for (let i = shown; i < end; i++) added += blocks[i].messages.length;
      chunk.current.started = performance.now();
      chunk.current.messages = added;
      setProgress({ blocks, shown: end });
    });
  }, [blocks, shown]);

  const items = [];
  for (let i = 0; i < shown; i++) {
    items.push(
      <Block key={i} block={blocks[i]} media={media} meSender={meSender} locale={locale} onOpenImage={onOpenImage} />,
    );
  }
  return <div class="messages">{items}</div>;
});

interface BlockProps {
  block: DayBlock;
  media: MediaResolver;
  meSender: string;
  locale: Locale;
  onOpenImage: (url: string) => void;
}

const Block = memo(function Block({ block, media, meSender, locale, onOpenImage }: BlockProps) {
  return (
    <div class="day-block" style={`contain-intrinsic-size:auto ${block.estimatedHeight}px`}>
      {block.separatorTs !== null && (
        <div class="date-sep" id={`day-${block.day}`}><span>{longDate(block.separatorTs, locale)}</span></div>
      )}
      {block.messages.map((msg, i) => (
        <MessageBubble
          key={i}
          msg={msg}
          media={media}
          mine={isOwnMessage(msg.sender, meSender)}
          domId={`m${msg.id}`}
          locale={locale}
          onOpenImage={onOpenImage}
        />
      ))}
    </div>
  );
});
