import { memo } from 'preact/compat';
import { useLayoutEffect, useRef } from 'preact/hooks';
import type { Locale, MediaResolver, Message, MessageArrival } from '../records';
import { longDate } from './dates';
import { photoUrlAt } from './AttachmentView';
import { dayBlockAt, estimateListHeight, type DayBlock } from './dayBlocks';
import { drawMessage, unmountAttachment } from './MessageBubble';
import { ownSideOf } from './ownSide';
import { appendRowStubs } from './rowStubs';
import { RowTemplates } from './rowTemplates';
import { blockSleeper } from './sleepingBlocks';
import { sliceDeadline, soon } from './soon';

interface Props {
  messages: Message[];
  /** Present while `messages` is still growing: the list draws what has come and waits for more. */
  arrival?: MessageArrival;
  media: MediaResolver;
  meSender: string;
  locale: Locale;
  onOpenImage: (url: string) => void;
  /** Whether incoming bubbles name their sender (a chat of more than two people). */
  showNames?: boolean;
  /** Called once every message of the list is in the document. */
  onRendered?: () => void;
}

/**
 * Messages drawn before the first paint: enough to fill a tall window a few times over. A long
 * first day is cut there, so that the first frame lays out no more than these.
 */
const FIRST_PAINT_MESSAGES = 80;
/**
 * Work allowed per later task. The shared queue lets a frame in after about this much work, so a
 * reader scrolling while the list fills loses no more than this to it in any frame; the blocks
 * appended hold only ids, so the list is still complete within seconds.
 */
const SLICE_MS = 8;
/** How much taller than expected a list still arriving is kept: estimates from its start can be low. */
const HEIGHT_HEADROOM = 1.1;

type BlockContext = Omit<Props, 'messages' | 'arrival' | 'onRendered' | 'onOpenImage' | 'meSender'> & {
  mounted: Element[];
  templates: RowTemplates;
  isOwn: (sender: string | null) => boolean;
  /** Sender of the incoming run the last drawn message belongs to; null after anything else. */
  runSender: string | null;
};

/** A block's element, holding its separator and its messages' empty rows, and what draws the rows. */
function blockElement(block: DayBlock, ctx: BlockContext): { el: HTMLElement; draw: () => void } {
  const el = document.createElement('div');
  el.className = 'day-block';
  el.style.cssText = `contain-intrinsic-size:auto ${block.estimatedHeight}px`;
  if (block.separatorTs !== null) {
    const separator = document.createElement('div');
    separator.className = 'date-sep';
    separator.id = `day-${block.day}`;
    const label = document.createElement('span');
    label.textContent = longDate(block.separatorTs, ctx.locale);
    separator.appendChild(label);
    el.appendChild(separator);
    ctx.runSender = null;
  }
  const rows = document.createElement('div');
  rows.className = 'day-rows';
  appendRowStubs(rows, block.messages);
  el.appendChild(rows);
  // A run of incoming messages from one sender is named once, at its first bubble; a run can go
  // on from the block before, so where it stands is kept for when this block is drawn.
  const runBefore = ctx.runSender;
  if (ctx.showNames) for (const msg of block.messages) ctx.runSender = incomingSender(msg, ctx);
  const draw = () => {
    let runSender = runBefore;
    let row = rows.firstElementChild;
    for (const msg of block.messages) {
      const sender = ctx.showNames ? incomingSender(msg, ctx) : null;
      const opensRun = sender !== null && sender !== '' && sender !== runSender;
      runSender = sender;
      drawMessage(row as HTMLElement, {
        msg,
        media: ctx.media,
        mine: ctx.isOwn(msg.sender),
        locale: ctx.locale,
        mounted: ctx.mounted,
        templates: ctx.templates,
        senderName: opensRun ? sender : undefined,
      });
      row = row!.nextElementSibling;
    }
  };
  return { el, draw };
}

/** The sender of an incoming message, whose run it opens or continues; null for anything else. */
function incomingSender(msg: Message, ctx: BlockContext): string | null {
  return (msg.kind !== 'system' || msg.call) && !ctx.isOwn(msg.sender) ? msg.sender ?? '' : null;
}

/**
 * Every day separator and message of the conversation in one column. The first blocks are drawn
 * before the first paint; the rest are appended in short tasks, so a long conversation paints
 * quickly and stays responsive while it fills in. The column is rebuilt only when an input
 * changes; the chat view's tool state never reaches it.
 */
export const MessageList = memo(function MessageList(props: Props) {
  const { messages, arrival, media, meSender, locale, onOpenImage, onRendered, showNames = false } = props;
  const list = useRef<HTMLDivElement>(null);
  const rendered = useRef(onRendered);
  rendered.current = onRendered;

  useLayoutEffect(() => {
    const container = list.current;
    if (!container) return;
    const ctx: BlockContext = { media, locale, showNames, mounted: [], templates: new RowTemplates(), isOwn: ownSideOf(meSender), runSender: null };
    const openPhoto = (event: Event) => {
      const url = photoUrlAt(event.target);
      if (url !== null) onOpenImage(url);
    };
    container.addEventListener('click', openPhoto);
    const sleeper = blockSleeper(container.closest('.chat-body'));
    let next = 0;
    let cancel = () => {};
    let cancelWait = () => {};
    // While the list fills in, it keeps at least the height it is expected to end with: WebKit
    // repaints everything in view whenever the scrolled content changes size.
    let leastHeight = 0;
    let appendedHeight = 0;
    const expectHeight = (height: number) => {
      leastHeight = Math.round(height);
      container.style.minHeight = `${leastHeight}px`;
    };
    // Messages still to come are taken to be like those already here. Should those drawn so far
    // say the list will grow past the height kept, it is raised with room to spare, so that it
    // changes a few times at most while the rest arrives.
    const expectFromAppended = () => {
      if (!arrival || arrival.complete || next === 0) return;
      const expected = (appendedHeight / next) * arrival.total;
      if (expected > leastHeight) expectHeight(expected * HEIGHT_HEADROOM);
    };
    const append = (more: () => boolean, born: 'awake' | 'asleep', most?: () => number) => {
      const fragment = document.createDocumentFragment();
      while (next < messages.length) {
        const { block, end } = dayBlockAt(messages, next, most?.());
        next = end;
        appendedHeight += block.estimatedHeight;
        const { el, draw } = blockElement(block, ctx);
        sleeper.watch(el, born, draw);
        fragment.appendChild(el);
        if (more()) break;
      }
      container.appendChild(fragment);
      expectFromAppended();
      const later = () => {
        cancel = soon(() => append(sliceDeadline(SLICE_MS), 'asleep'));
      };
      if (next < messages.length) later();
      else if (arrival && !arrival.complete) cancelWait = arrival.whenBeyond(next, later);
      else {
        container.style.minHeight = '';
        rendered.current?.();
      }
    };
    if (arrival && !arrival.complete) {
      expectHeight((estimateListHeight(messages) * arrival.total * HEIGHT_HEADROOM) / Math.max(1, messages.length));
    } else if (messages.length > FIRST_PAINT_MESSAGES) expectHeight(estimateListHeight(messages));
    append(() => next >= FIRST_PAINT_MESSAGES, 'awake', () => FIRST_PAINT_MESSAGES - next);
    return () => {
      cancel();
      cancelWait();
      sleeper.stop();
      container.removeEventListener('click', openPhoto);
      for (const bubble of ctx.mounted) unmountAttachment(bubble);
      container.textContent = '';
      container.style.minHeight = '';
    };
  }, [messages, arrival, media, meSender, locale, onOpenImage, showNames]);

  return <div class="messages" ref={list} />;
});
